// A registry value read back as the system stores it, for the checks of
// the tests that write the registry.
#pragma once

#include <windows.h>

#include <string>

struct StoredValue {
    DWORD type = REG_NONE;  // REG_NONE when the key or the value is absent
    std::string bytes;
    // The text of a string value, without its terminating zero.
    std::wstring Text() const;
    // The number of a REG_DWORD value, or -1 for any other value or none.
    long long Dword() const;
};

// view: 0 for the process's own registry view, or KEY_WOW64_64KEY /
// KEY_WOW64_32KEY.
StoredValue ReadStoredValue(HKEY root, const std::wstring& subKey, const wchar_t* name, REGSAM view = 0);
