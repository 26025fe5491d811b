/*
 * Reads a registry value in two queries, first its size and then its data, and keeps the type
 * beside the raw bytes. Text and Dword interpret those bytes afterwards, so a test can also check
 * exactly what was stored.
 */
#include "tests/support/RegistryValue.h"

#include <cstring>

std::wstring StoredValue::Text() const
{
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    // A string may be stored with no terminating zero or with several, so trailing ones are
    // removed until a real character ends the text.
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

long long StoredValue::Dword() const
{
    DWORD number = 0;
    // Both type and size must fit. The wider return type keeps a stored 0xFFFFFFFF (4294967295)
    // apart from the -1 given here.
    if (type != REG_DWORD || bytes.size() != sizeof number)
        return -1;
    memcpy(&number, bytes.data(), sizeof number);
    return number;
}

StoredValue ReadStoredValue(HKEY root, const std::wstring& subKey, const wchar_t* name, REGSAM view)
{
    StoredValue value;
    HKEY key;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return value;
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
        value.bytes.resize(size);
        RegQueryValueExW(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(value.bytes.data()), &size);
        value.bytes.resize(size);
    } else {
        value.type = REG_NONE;
    }
    RegCloseKey(key);
    return value;
}
