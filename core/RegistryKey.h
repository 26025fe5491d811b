// The engine's registry access: an open key with its full path (for
// messages) and the chain of keys it was opened from, so that closing a
// sub-key returns to its parent. Paths name their root with one of the
// prefixes "\HKLM\", "\HKCU\", "\HKCR\", "\HKU\", "\HKCC\", "\HKDD\".
#pragma once

#include "core/String.h"
#include "core/Win32.h"

// Access masks: read and write, and the same in the 64-bit view.
constexpr REGSAM kRegistryAccess = 0x2000F;
constexpr REGSAM kRegistryAccess64 = 0x2010F;

// Options of the open and write operations.
constexpr int RegistryOpenOnly = 0x40;     // never create
constexpr int RegistryDeleteEmpty = 0x8;   // an empty string or a zero DWORD deletes the value
constexpr int RegistryBinary = 0x80;       // string data written as REG_BINARY
constexpr int RegistryExpandable = 0x100;  // REG_EXPAND_SZ
constexpr int RegistryWideData = 0x1000;   // the data is UTF-16, written through the wide interface

// Results of the open operations.
constexpr int RegistryFailed = 0;
constexpr int RegistryOpened = 1;
constexpr int RegistryCreated = 2;

struct RegistryRoot {
    HKEY handle;
    const char* longName;   // "HKEY_LOCAL_MACHINE"
    const char* shortName;  // "HKLM"
    const wchar_t* prefix;  // L"\\HKLM\\"
};

// The six roots in their search order.
extern const RegistryRoot kRegistryRoots[6];

// The root whose prefix begins the path (letter case ignored; the prefix
// without its last backslash matches a path that is only the root), or null.
// prefixLength receives the characters to skip.
const RegistryRoot* FindRegistryRoot(const wchar_t* path, int& prefixLength);

// True when the open key holds neither subkeys nor values.
bool IsEmptyRegistryKey(HKEY key);

// Access for the product's bitness: the 64-bit view for a 64-bit product.
REGSAM RegistryAccessFor(unsigned char bitness);

class RegistryKey {
public:
    RegistryKey() = default;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey();

    // 1 opened (always for a successful open-only call), 2 created, 0 failed
    // (the system error stays in the thread's last error). Keys that were
    // open are closed first.
    int Open(HKEY root, const wchar_t* subPath, int options = 0, REGSAM access = kRegistryAccess);
    // By a path with a root prefix; any other path fails with error 161.
    int OpenPath(const wchar_t* path, int options = 0, REGSAM access = kRegistryAccess);
    // Relative to the open key, which becomes the parent; fails with error 6
    // when none is open.
    int OpenSubKey(const wchar_t* subPath, int options = 0, REGSAM access = kRegistryAccess);
    // Closes the key and returns to the key it was opened from.
    void Close();
    void CloseAll();

    bool IsOpen() const { return key_ != nullptr; }
    HKEY Handle() const { return key_; }
    // "HKEY_LOCAL_MACHINE\Software\Product\" (wide).
    const String& Path() const { return path_; }

    // Narrow name and data through the narrow interface (ANSI).
    bool WriteString(const char* name, const char* data, int options = 0);
    // Wide name; narrow data unless options has RegistryWideData.
    bool WriteStringW(const wchar_t* name, const void* data, int options = 0);
    bool WriteDword(const wchar_t* name, DWORD value, int options = 0);
    bool WriteQword(const wchar_t* name, unsigned long long value);
    bool WriteBytes(const wchar_t* name, const void* data, int length);
    // Data of any type, unchanged.
    bool WriteValue(const wchar_t* name, DWORD type, const void* data, DWORD size);
    bool DeleteValue(const wchar_t* name);

    // The data of a string value (wide), or the default when it is absent
    // or of another type. REG_EXPAND_SZ data come back unexpanded.
    String ReadStringW(const wchar_t* name, const wchar_t* defaultValue = L"") const;
    DWORD ReadDword(const wchar_t* name, DWORD defaultValue = 0) const;

private:
    struct Level;
    int OpenUnder(HKEY parent, const String& parentPath, const wchar_t* subPath, int options, REGSAM access);

    HKEY key_ = nullptr;
    String path_;
    Level* parent_ = nullptr;
};
