#include "engine/FileVersionText.h"

#include "core/Win32.h"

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
    query.FormatW(L"\\StringFileInfo\\%04x%04x\\FileVersion", first->language, first->codePage);
    if (!VerQueryValueW(resource.data(), query.DataW(), &entry, &length) || length == 0)
        return String();

    String version;
    String::WideToMulti(static_cast<const wchar_t*>(entry), kWholeText, version, -1, "?");
    version.ReplaceAll(",", ".");
    version.Trim();
    return version;
}
