#include "builder/LanguagePacks.h"
#include "builder/EmbeddedLanguages.h"

#include <toml++/toml.h>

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
    if (!parsed)
        brokenPack(file.fileName, std::string(parsed.error().description()));
    LanguagePack pack;
    auto name = parsed.table()["name"].value<std::string>();
    auto strings = parsed.table()["strings"].as_table();
    if (!name || !strings)
        brokenPack(file.fileName, "it needs name and [strings]");
    pack.name = *name;
    for (auto&& [key, value] : *strings) {
        int32_t number = -1;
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
