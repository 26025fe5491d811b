#pragma once

#include <map>
#include <optional>
#include <string>

// One language pack file: the language's name as the setup script carries it
// and its texts by string number (UTF-8).
struct LanguagePack {
    std::string name;
    std::map<int, std::string> strings;
};

// Reads a pack file. On failure returns nothing and says why in `error`.
std::optional<LanguagePack> loadLanguagePack(const std::string& path, std::string& error);
