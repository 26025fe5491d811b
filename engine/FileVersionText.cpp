/*
 * Reads the version text in two queries: the translation table yields a language and code page,
 * and these name the string block that holds FileVersion; a failure at any step gives an empty
 * string.
 */
#include "engine/FileVersionText.h"

#include "core/Win32.h"

#include <cwchar>
#include <vector>

namespace {

struct LanguageAndCodePage {
    WORD language;
    WORD codePage;
};

}  // namespace

String FileVersionText(const String& path)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.DataW(), &ignored);
    if (size == 0)
        return String();
    // Must outlive both queries, because VerQueryValueW returns pointers into this buffer, not
    // copies.
    std::vector<unsigned char> resource(size);
    if (!GetFileVersionInfoW(path.DataW(), 0, size, resource.data()))
        return String();

    void* entry = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(resource.data(), L"\\VarFileInfo\\Translation", &entry, &length) ||
        length < sizeof(LanguageAndCodePage))
        return String();
    const auto* first = static_cast<const LanguageAndCodePage*>(entry);

    String query;
    // Both numbers are written as four hexadecimal digits: language 0x0409 with code page 1200
    // gives 040904b0.
    query.FormatW(L"\\StringFileInfo\\%04x%04x\\FileVersion", first->language, first->codePage);
    if (!VerQueryValueW(resource.data(), query.DataW(), &entry, &length) || length == 0)
        return String();

    // length counts characters, the terminator included when there is one;
    // a value may also come without it.
    const wchar_t* text = static_cast<const wchar_t*>(entry);
    const int characters = static_cast<int>(wcsnlen(text, length));
    String version;
    String::WideToMulti(text, characters, version, -1, "?");
    version.ReplaceAll(",", ".");
    version.Trim();
    return version;
}
