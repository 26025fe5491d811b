/*
 * Parses the embedded TOML files once, on the first call for the list, and answers name lookups
 * from it. A faulty file ends the program in parsePack, so lookups work on complete packs only.
 * The pointers they return lead into a static vector that stays unchanged once built, so callers
 * need not copy or free anything.
 */
#include "builder/LanguagePacks.h"
#include "builder/EmbeddedLanguages.h"
#include "builder/Diagnostics.h"
#include "builder/TextEncoding.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void brokenPack(const char* file, const std::string& why)
{
    std::fprintf(stderr, "palisade-build: built-in language pack %s is broken: %s\n", file, why.c_str());
    std::exit(70);
}

LanguagePack parsePack(const EmbeddedLanguageFile& file)
{
    toml::parse_result parsed = toml::parse(std::string_view(file.text), std::string_view(file.fileName));
    // brokenPack does not return, so the code after this check and the ones below may use the
    // values directly.
    if (!parsed)
        brokenPack(file.fileName, std::string(parsed.error().description()));
    LanguagePack pack;
    auto name = parsed.table()["name"].value<std::string>();
    auto strings = parsed.table()["strings"].as_table();
    if (!name || !strings)
        brokenPack(file.fileName, "it needs name and [strings]");
    pack.name = *name;
    std::string_view stem(file.fileName);
    // "german.toml" becomes "german"; a name without a dot stays whole.
    stem = stem.substr(0, stem.find('.'));
    pack.englishName = stem;
    for (auto&& [key, value] : *strings) {
        int32_t number = -1;
        // The number must use up the whole key: "12" is taken, while "12a" stops at the letter and
        // counts as broken.
        auto [end, ec] = std::from_chars(key.str().data(), key.str().data() + key.str().size(), number);
        auto text = value.value<std::string>();
        if (ec != std::errc{} || end != key.str().data() + key.str().size() || !text)
            brokenPack(file.fileName, "string key " + std::string(key.str()));
        pack.strings[number] = *text;
    }
    return pack;
}

}  // namespace

const std::vector<LanguagePack>& builtInLanguagePacks()
{
    static const std::vector<LanguagePack> packs = [] {
        std::vector<LanguagePack> result;
        for (size_t i = 0; i < kEmbeddedLanguageFileCount; ++i)
            result.push_back(parsePack(kEmbeddedLanguageFiles[i]));
        return result;
    }();
    return packs;
}

const LanguagePack* findLanguagePack(const std::string& name)
{
    for (const LanguagePack& pack : builtInLanguagePacks())
        if (pack.name == name)
            return &pack;
    return nullptr;
}

const LanguagePack* closestLanguagePack(const std::string& name)
{
    // The names as the packs give them first, then their English names.
    for (auto nameOf : {+[](const LanguagePack& pack) { return pack.name; },
                        +[](const LanguagePack& pack) { return pack.englishName; }}) {
        std::vector<std::string> candidates;
        for (const LanguagePack& pack : builtInLanguagePacks())
            candidates.push_back(foldedCase(nameOf(pack)));
        // The English names are tried only when no native name is close enough. Candidates stand
        // in pack order, so the match's position is also the pack's index.
        std::string closest = closestMatch(foldedCase(name), candidates);
        if (!closest.empty())
            return &builtInLanguagePacks()[std::find(candidates.begin(), candidates.end(), closest) -
                                           candidates.begin()];
    }
    return nullptr;
}
