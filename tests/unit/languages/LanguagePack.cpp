/*
 * Loads a TOML language pack in two steps: the file is parsed, then its name and its [strings]
 * table are checked and copied into a LanguagePack. The first problem ends the load with a message
 * in error, so a caller never gets a half-filled pack.
 */
#include "tests/unit/languages/LanguagePack.h"

#include <charconv>

#include <toml++/toml.h>

namespace {

// A string number is a decimal key without sign or leading zeros, so that
// "07" and "7" cannot both name entry 7.
std::optional<int> stringNumber(std::string_view key)
{
    // The length test keeps "0" itself valid while "07" is refused.
    if (key.empty() || (key.size() > 1 && key[0] == '0'))
        return std::nullopt;
    int number = 0;
    // Parsing must use up the whole key: "12a" stops at the "a" and is refused, and a number too
    // large for int comes back as a failure.
    auto [end, failure] = std::from_chars(key.data(), key.data() + key.size(), number);
    if (failure != std::errc() || end != key.data() + key.size())
        return std::nullopt;
    return number;
}

}  // namespace

std::optional<LanguagePack> loadLanguagePack(const std::string& path, std::string& error)
{
    // A file that cannot be opened also arrives here as a failed parse.
    toml::parse_result parsed = toml::parse_file(path);
    if (!parsed) {
        error = std::string(parsed.error().description());
        return std::nullopt;
    }
    const toml::table& root = parsed.table();

    LanguagePack pack;
    std::optional<std::string> name = root["name"].value<std::string>();
    if (!name) {
        error = "no text \"name\"";
        return std::nullopt;
    }
    pack.name = *name;

    const toml::table* strings = root["strings"].as_table();
    if (!strings) {
        error = "no table [strings]";
        return std::nullopt;
    }
    for (const auto& [key, value] : *strings) {
        std::optional<int> number = stringNumber(key.str());
        if (!number) {
            error = "key \"" + std::string(key.str()) + "\" is not a string number";
            return std::nullopt;
        }
        if (!value.is_string()) {
            error = "string " + std::to_string(*number) + " is not a text";
            return std::nullopt;
        }
        pack.strings[*number] = *value.value<std::string>();
    }
    return pack;
}
