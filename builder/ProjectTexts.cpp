/*
 * Works on the string values of a parsed project at any depth, leaving the keys alone.
 * visitStrings() walks the tree and hands each string to a callback: substituteDefines() uses it
 * to replace ${NAME} in place, checkVariableTexts() to pass the texts to checkVariableUses(). The
 * tree is changed directly, so substitution has to run before anything that needs the final texts.
 */
#include "builder/ProjectTexts.h"
#include "builder/InstallationVariables.h"
#include "builder/ProjectTable.h"

#include <algorithm>
#include <functional>

namespace {

using StringVisitor = std::function<void(toml::value<std::string>&, const std::string& path)>;

// The path joins table keys with dots, as in "ui.strings.x"; array elements share the path of
// their array.
void visitStrings(toml::node& node, const std::string& path, const StringVisitor& visit)
{
    if (auto* text = node.as_string()) {
        visit(*text, path);
    } else if (auto* table = node.as_table()) {
        for (auto&& [key, value] : *table)
            visitStrings(value, path.empty() ? std::string(key.str()) : path + "." + std::string(key.str()),
                         visit);
    } else if (auto* array = node.as_array()) {
        for (toml::node& element : *array)
            visitStrings(element, path, visit);
    }
}

bool nameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool nameCharacter(char c)
{
    return nameStart(c) || (c >= '0' && c <= '9');
}

}  // namespace

void substituteDefines(toml::table& root, const std::map<std::string, std::string>& defines,
                       const std::string& file, Diagnostics& diagnostics)
{
    std::vector<std::string> names;
    for (const auto& [name, value] : defines)
        names.push_back(name);
    visitStrings(root, "", [&](toml::value<std::string>& node, const std::string&) {
        const std::string& text = node.get();
        if (text.find('$') == std::string::npos)
            return;
        std::string result;
        for (size_t i = 0; i < text.size(); ++i) {
            // Must be tested before "${": otherwise "$${X}" would give a "$" and then the value of
            // X, instead of the literal "${X}".
            if (text.compare(i, 3, "$${") == 0) {
                result += "${";
                i += 2;
                continue;
            }
            if (text.compare(i, 2, "${") != 0) {
                result += text[i];
                continue;
            }
            // In "v${VER}", i is 1 and end is 6, so the name is the 3 characters from index 3.
            size_t end = text.find('}', i + 2);
            std::string name = text.substr(i + 2, end == std::string::npos ? std::string::npos : end - i - 2);
            bool wellFormed = end != std::string::npos && !name.empty() && nameStart(name[0]) &&
                              std::all_of(name.begin(), name.end(), nameCharacter);
            auto found = defines.find(name);
            if (!wellFormed || found == defines.end()) {
                std::string message =
                    wellFormed ? "${" + name + "} is not defined; give it with --define " + name + "=VALUE"
                               : "\"${\" must begin a build-time value ${NAME} (write $${ "
                                 "for the characters themselves)";
                std::string closest = wellFormed ? closestMatch(name, names) : "";
                if (!closest.empty())
                    message += "; did you mean ${" + closest + "}?";
                diagnostics.error(positionOf(node.source(), file), "undefined-value", message);
                // Ends the work on this string, which keeps its old text; just its first problem
                // is reported.
                return;
            }
            // The scan runs over the original text, so a "${" inside an inserted value is not
            // substituted again.
            result += found->second;
            i = end;
        }
        node.get() = result;
    });
}

void checkVariableTexts(toml::table& root, const std::string& file, Diagnostics& diagnostics)
{
    visitStrings(root, "", [&](toml::value<std::string>& node, const std::string& path) {
        // A prefix test, so that the keys below ui.strings are skipped too.
        if (path.rfind("ui.strings", 0) == 0)
            return;
        checkVariableUses(node.get(), positionOf(node.source(), file), diagnostics);
    });
}
