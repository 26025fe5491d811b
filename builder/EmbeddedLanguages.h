#pragma once
// The texts of languages/*.toml, generated into EmbeddedLanguages.cpp at build time.
#include <cstddef>

struct EmbeddedLanguageFile {
    const char* fileName;
    const char* text;
};

extern const EmbeddedLanguageFile kEmbeddedLanguageFiles[];
extern const size_t kEmbeddedLanguageFileCount;
