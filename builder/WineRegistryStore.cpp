/*
 * Parses the text of a saved Wine registry file into a RegistryTree. readWineRegistryFile goes
 * line by line and remembers the last key header, to which the value lines after it belong. Key
 * names and quoted strings both go through decodeWineText, which also reports where the text ended
 * so that the caller can look for the "=" behind a name. Results are added to what the tree
 * already holds, so several files can share one tree under different roots.
 */
#include "builder/WineRegistryStore.h"
#include "builder/TextEncoding.h"

#include <fstream>

namespace {

// The -1 for any other character is what ends a \x escape in decodeWineText.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void addKey(RegistryTree& tree, const std::string& key)
{
    // Walks from the key up to its root: HKLM\Software\Acme, then HKLM\Software, then HKLM.
    for (std::string path = key; !path.empty();) {
        // A key already present had its parents added by the same walk, so the rest can be
        // skipped. This holds as long as keys enter the set only through here.
        if (!tree.keys.insert(path).second)
            break;
        size_t slash = path.rfind('\\');
        path = slash == std::string::npos ? std::string() : path.substr(0, slash);
    }
}

}  // namespace

// Without a closing character, end lands beyond line.size(), so callers must check it before
// indexing. The text is gathered as UTF-16 because a character outside the basic plane takes two
// \x escapes, one for each surrogate.
std::string decodeWineText(const std::string& line, size_t start, size_t& end, char closing)
{
    std::u16string text;
    size_t i = start + 1;
    while (i < line.size() && line[i] != closing) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (c != '\\' || i + 1 >= line.size()) {
            // Wine writes ASCII; anything else is taken as UTF-8.
            size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            // substr stops at the end of the line, so a sequence cut short is not read past it,
            // though i may then exceed line.size().
            text += toUtf16(line.substr(i, length));
            i += length;
            continue;
        }
        char escape = line[i + 1];
        i += 2;
        switch (escape) {
        case 'a':
            text += u'\a';
            break;
        case 'b':
            text += u'\b';
            break;
        case 't':
            text += u'\t';
            break;
        case 'n':
            text += u'\n';
            break;
        case 'v':
            text += u'\v';
            break;
        case 'f':
            text += u'\f';
            break;
        case 'r':
            text += u'\r';
            break;
        case 'e':
            text += u'\x1b';
            break;
        case 'x': {
            char16_t value = 0;
            // Four digits at most: \x4e2d5 gives U+4E2D followed by a plain "5", and \x41 before a
            // non-hex character gives "A".
            for (int digits = 0; digits < 4 && i < line.size() && hexDigit(line[i]) >= 0; ++digits, ++i)
                value = static_cast<char16_t>(value * 16 + hexDigit(line[i]));
            text += value;
            break;
        }
        default:
            if (escape >= '0' && escape <= '7') {
                char16_t value = static_cast<char16_t>(escape - '0');
                // Up to three octal digits: \101 goes 1, 8, 65, which is "A".
                for (int digits = 1; digits < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7';
                     ++digits, ++i)
                    value = static_cast<char16_t>(value * 8 + (line[i] - '0'));
                text += value;
            } else {
                // Covers the escaped backslash, quote and bracket, which stand for themselves.
                text += static_cast<char16_t>(escape);
            }
        }
    }
    end = i + 1;
    return toUtf8(text);
}

bool readWineRegistryFile(const std::filesystem::path& file, const std::string& root, RegistryTree& tree)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::string line, key;
    bool inKey = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Binary data continue on the next line after a trailing backslash.
        while (!line.empty() && line.back() == '\\' && line.find("=hex") != std::string::npos) {
            std::string next;
            if (!std::getline(in, next))
                break;
            line.pop_back();
            size_t first = next.find_first_not_of(" \t");
            line += first == std::string::npos ? "" : next.substr(first);
        }
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            size_t end;
            // Whatever follows the closing bracket is ignored, since end is not used here.
            std::string name = decodeWineText(line, 0, end, ']');
            key = name.empty() ? root : root + "\\" + name;
            addKey(tree, key);
            inKey = true;
            continue;
        }
        if (!inKey)
            continue;
        std::string name;
        size_t equals;
        if (line[0] == '@') {
            // The default value keeps the empty name, and its "=" directly follows the "@".
            equals = 1;
        } else if (line[0] == '"') {
            name = decodeWineText(line, 0, equals);
        } else {
            continue;
        }
        if (equals >= line.size() || line[equals] != '=')
            continue;
        RegistryValueText value;
        value.data = line.substr(equals + 1);
        size_t quote = value.data.find('"');
        // Accepts "text" and typed forms such as str(2):"text"; for dword and hex data the text
        // stays unset.
        if (quote != std::string::npos && (quote == 0 || value.data.rfind("str(", 0) == 0)) {
            size_t end;
            value.text = decodeWineText(value.data, quote, end);
        }
        // A value that appears again under the same key and name replaces the earlier one.
        tree.values[key][name] = std::move(value);
    }
    return true;
}
