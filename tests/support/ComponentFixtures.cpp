#include "tests/support/ComponentFixtures.h"

#include <oleauto.h>

namespace {

int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM seen)
{
    *reinterpret_cast<bool*>(seen) = true;
    return 0;
}

}  // namespace

bool TestClassRegistered()
{
    HKEY key = nullptr;
    const std::wstring path = std::wstring(L"CLSID\\") + PALISADE_TEST_CLSID + L"\\InprocServer32";
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::wstring RegisteredTypeLibraryPath()
{
    BSTR path = nullptr;
    if (FAILED(QueryPathOfRegTypeLib(kTestTypeLibrary, 1, 0, 0, &path)) || path == nullptr)
        return std::wstring();
    std::wstring text(path);
    SysFreeString(path);
    return text;
}

bool FontFamilyVisible(const wchar_t* family)
{
    HDC screen = GetDC(nullptr);
    LOGFONTW wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, family, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(screen, &wanted, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}
