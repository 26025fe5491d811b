// [[registry]] (the registry list) and [[associations]].
#include "builder/ProjectSections.h"
#include "builder/TextEncoding.h"

#include "format/Codes.h"

#include <algorithm>

namespace {

// A root key in the one form the script stores, with the spellings a project may use for it.
// Spellings are in upper case because storedKeyPath compares them with an upper-cased root.
struct RegistryRoot {
    std::string_view prefix;  // as stored
    std::vector<std::string_view> spellings;
};

const std::vector<RegistryRoot> kRoots = {
    {"\\HKLM\\", {"HKLM", "HKEY_LOCAL_MACHINE"}},
    {"\\HKCU\\", {"HKCU", "HKEY_CURRENT_USER"}},
    {"\\HKCR\\", {"HKCR", "HKEY_CLASSES_ROOT"}},
    {"\\HKU\\", {"HKU", "HKEY_USERS"}},
    {"\\HKCC\\", {"HKCC", "HKEY_CURRENT_CONFIG"}},
    {"\\HKDD\\", {"HKDD", "HKEY_DYN_DATA"}},
    {"\\HKAU\\", {"HKAU"}},
};

// "HKLM\Software\Acme", "HKEY_CURRENT_USER\...", "\HKCU\..." -> "\HKCU\...".
std::optional<std::string> storedKeyPath(std::string path)
{
    // Slashes are turned first, so the search for the end of the root below needs to look for one
    // separator only.
    std::replace(path.begin(), path.end(), '/', '\\');
    // One leading backslash is dropped, so a path already in stored form gives itself back.
    if (!path.empty() && path.front() == '\\')
        path.erase(0, 1);
    // Without a backslash slash is npos, and the whole path is the root: "HKLM" gives "\HKLM\".
    size_t slash = path.find('\\');
    std::string root = path.substr(0, slash);
    // Only the root is upper-cased; the rest of the path keeps its case. "hkey_users/Acme/App"
    // becomes "\HKU\Acme\App".
    std::transform(root.begin(), root.end(), root.begin(), ::toupper);
    for (const RegistryRoot& entry : kRoots)
        for (std::string_view spelling : entry.spellings)
            if (root == spelling)
                return std::string(entry.prefix) + (slash == std::string::npos ? "" : path.substr(slash + 1));
    // The caller reports an unknown root, since only it knows the entry and key to point at.
    return std::nullopt;
}

// A field of a registry line: quoted, with doubled quotes inside.
std::string quotedField(const std::string& text)
{
    // Doubling keeps a quote inside the text from ending the field: say "hi" is written as "say
    // ""hi""".
    std::string result = "\"";
    for (char c : text) {
        if (c == '"')
            result += '"';
        result += c;
    }
    return result + "\"";
}

// Tested because registryText joins the lines with "\r\n": a break inside a field would split one
// value into two lines.
bool hasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// One registry entry: a key to create, or a value (with the key it is in).
struct RegistryLine {
    std::string key;  // as stored, "\\HKLM\\..."
    // Empty for an entry that only names a key; registryText then writes a key line and no value
    // line.
    std::optional<std::string> valueLine;
    bool removeAtUninstall = false;
};

// Turns one table into a RegistryLine. A missing key, an unknown root or a line break gives
// nullopt and so no line; other errors are reported while reading goes on with a fallback, so one
// pass can show several problems.
std::optional<RegistryLine> registryLine(ProjectTable& entry)
{
    auto key = entry.text("key");
    if (!key) {
        entry.error("missing-key", entry.label() + " needs a key, e.g. key = \"HKLM\\\\Software\\\\Acme\"");
        return std::nullopt;
    }
    auto path = storedKeyPath(*key);
    if (!path) {
        entry.errorAt("key", "bad-format",
                      entry.keyName("key") + " \"" + *key +
                          "\" must begin with HKLM, HKCU, HKCR, HKU, HKCC, HKDD or HKAU (all users)");
        return std::nullopt;
    }
    auto name = entry.text("value");
    // These are the type numbers of the Windows registry (REG_SZ 1 to REG_QWORD 11). The choice
    // stays optional so that a missing type can be told from "string" below.
    auto type =
        entry.choice<int>("type", {{"string", 1}, {"expand", 2}, {"binary", 3}, {"dword", 4}, {"qword", 11}});
    const toml::node* data = entry.node("data");
    bool install = entry.flag("install", true);
    RegistryLine line{*path, std::nullopt, entry.flag("remove_at_uninstall", false)};
    // Any one of value, type and data makes the entry a value. Data alone gives a string value
    // whose name field is empty.
    if (!name && !type && !data)
        return line;

    int typeCode = type.value_or(1);
    std::string dataText;
    // Numbers are written in decimal, and missing data counts as 0. A dword takes 0 to 4294967295;
    // a qword stops at INT64_MAX, the largest integer TOML has to offer.
    if (typeCode == 4 || typeCode == 11) {
        auto number = entry.integer("data", 0, typeCode == 4 ? UINT32_MAX : INT64_MAX);
        dataText = std::to_string(number.value_or(0));
    } else if (typeCode == 3) {
        dataText = entry.text("data", "");
        // Blanks are removed from a copy for the check only; the stored data keeps them. "01 ff
        // 3a" is checked as "01ff3a", six digits and so three bytes.
        std::string digits = dataText;
        std::erase(digits, ' ');
        if (digits.size() % 2 != 0 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            entry.errorAt("data", "bad-format",
                          entry.keyName("data") +
                              " of a binary value must be pairs of hexadecimal digits, e.g. \"01 ff 3a\"");
    } else {
        dataText = codePage1252Text(entry, "data", entry.text("data", ""));
    }
    if (hasLineBreak(*path) || hasLineBreak(name.value_or("")) || hasLineBreak(dataText)) {
        entry.error("bad-format",
                    entry.label() + ": registry keys, value names and data cannot contain line breaks");
        return std::nullopt;
    }
    // Order of the fields: key, value name, type number, data, 1 for a value that is not to be
    // installed, 1 for removal at uninstallation. A string Version = 1.2 in HKLM\Software\Acme
    // gives "\HKLM\Software\Acme","Version",1,"1.2",0,0.
    line.valueLine = quotedField(*path) + "," + quotedField(name.value_or("")) + "," +
                     std::to_string(typeCode) + "," + quotedField(dataText) + "," + (install ? "0" : "1") +
                     "," + (line.removeAtUninstall ? "1" : "0");
    return line;
}

// The uninstaller walks the lines in order and deletes a key line's key
// only when it is empty by then: so the values come first, then the keys of
// key-only entries and of values removed at uninstallation, deepest first.
std::string registryText(const std::vector<RegistryLine>& lines)
{
    std::vector<std::string> text;
    std::vector<std::string> keys;
    for (const RegistryLine& line : lines) {
        if (line.valueLine)
            text.push_back(*line.valueLine);
        // A key goes in once, however many entries name it. A value that stays at uninstallation
        // adds no key line.
        if ((!line.valueLine || line.removeAtUninstall) &&
            std::find(keys.begin(), keys.end(), line.key) == keys.end())
            keys.push_back(line.key);
    }
    // Depth is the number of backslashes: "\HKLM\Software\Acme\App" (4) goes before
    // "\HKLM\Software\Acme" (3), so a subkey's line is reached before its parent's. The stable
    // sort keeps project order among keys of equal depth, which keeps the output repeatable.
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return std::count(a.begin(), a.end(), '\\') > std::count(b.begin(), b.end(), '\\');
    });
    for (const std::string& key : keys)
        text.push_back(quotedField(key));
    std::string joined;
    // The break goes between lines only, so the text has none at its end, and no entries give an
    // empty text.
    for (const std::string& line : text)
        joined += (joined.empty() ? "" : "\r\n") + line;
    return joined;
}

// Adds one script entry for each table, even after an error, with an empty text or the default in
// place of what was wrong.
void readAssociations(ProjectTable& root, LoadContext& context)
{
    format::Script& script = context.plan.script;
    for (ProjectTable& entry : root.tables("associations", format::kMaxListEntries)) {
        format::FileAssociationEntry association;
        association.kind =
            entry.choice<int32_t>("kind", {{"ordinary", 0}, {"default-verb", 1}, {"open-with", 2}})
                .value_or(0);
        auto extension = entry.text("extension");
        if (!extension || extension->empty())
            entry.error("missing-key", entry.label() + " needs an extension, e.g. \".acme\"");
        association.extension = markedNarrow(extension.value_or(""));
        association.typeName = markedNarrow(entry.text("type_name", ""));
        association.description = codePage1252Text(entry, "description", entry.text("description", ""));
        association.verb = codePage1252Text(entry, "verb", entry.text("verb", "open"));
        association.verbLabel = markedNarrow(entry.text("verb_label", ""));
        association.command = markedNarrow(entry.text("command", ""));
        association.icon = markedNarrow(entry.text("icon", ""));
        // The context gets the text as the project gives it, not the converted form stored in the
        // association.
        context.refer(entry, "command", entry.text("command", ""));
        context.refer(entry, "icon", entry.text("icon", ""));
        if (auto language = entry.text("language")) {
            association.language = toUtf16(*language);
            // The names must be filled before this runs, or each language given here would be
            // refused. The comparison is exact, with upper and lower case distinct.
            auto& names = script.languageNames;
            if (std::find(names.begin(), names.end(), association.language) == names.end())
                entry.errorAt("language", "unknown-language",
                              entry.keyName("language") + " \"" + *language +
                                  "\" is not one of the languages in [ui] languages");
        }
        entry.finish();
        script.fileAssociations.push_back(std::move(association));
    }
}

}  // namespace

// Registry entries have no count limit here because they end up in one joined text, while
// associations are a list bounded by kMaxListEntries. An entry that registryLine refuses is left
// out, but finish() still runs on it.
void readRegistrySections(ProjectTable& root, LoadContext& context)
{
    std::vector<RegistryLine> lines;
    for (ProjectTable& entry : root.tables("registry", SIZE_MAX)) {
        if (auto line = registryLine(entry))
            lines.push_back(std::move(*line));
        entry.finish();
    }
    context.plan.script.registryEntries = registryText(lines);
    readAssociations(root, context);
}
