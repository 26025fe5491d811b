#pragma once
// The language packs compiled into the builder (languages/*.toml): a name
// and numbered strings each.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct LanguagePack {
    std::string name;                        // as the language page shows it, e.g. "Deutsch"
    std::string englishName;                 // the pack's file name, e.g. "german"
    std::map<int32_t, std::string> strings;  // UTF-8
};

// In file-name order. A pack that does not parse ends the program with a
// message: it is part of the builder, not of the user's input.
const std::vector<LanguagePack>& builtInLanguagePacks();
const LanguagePack* findLanguagePack(const std::string& name);
// The pack a mistyped or English language name most likely means
// ("Deutch", "French"), or nothing.
const LanguagePack* closestLanguagePack(const std::string& name);
