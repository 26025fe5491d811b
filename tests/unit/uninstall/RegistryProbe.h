// Test views of the registry and of ASCII texts, with the system's own calls
// so that checks do not depend on the code under test.
#pragma once

#include <string>

#include "core/Win32.h"

inline bool KeyExists(HKEY root, const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The narrow form of an ASCII text, as the record holds it byte for byte.
inline std::string AsciiText(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}
