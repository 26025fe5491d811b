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
};

StoredValue ReadStoredValue(HKEY root, const std::wstring& subKey, const wchar_t* name);
