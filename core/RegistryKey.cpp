/*
 * Keeps one registry key open together with a linked stack of the parents it was reached through.
 * Open and OpenPath drop the whole stack and start from a root; OpenSubKey pushes the current key
 * and moves down, and Close moves back up one level. Opening goes through OpenUnder, which sets
 * the handle and its readable path together. The write methods report success as a bool, while the
 * read methods fall back to the caller's default on failure.
 */
#include "core/RegistryKey.h"

#include <cstring>
#include <cwchar>

const RegistryRoot kRegistryRoots[6] = {
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "HKLM", L"\\HKLM\\"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "HKCU", L"\\HKCU\\"},
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "HKCR", L"\\HKCR\\"},
    {HKEY_USERS, "HKEY_USERS", "HKU", L"\\HKU\\"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG", "HKCC", L"\\HKCC\\"},
    {HKEY_DYN_DATA, "HKEY_DYN_DATA", "HKDD", L"\\HKDD\\"},
};

// A parent key set aside by OpenSubKey. It owns its handle until Close or a failed OpenSubKey
// hands that back to key_.
struct RegistryKey::Level {
    HKEY key;
    String path;
    Level* parent;
};

// Ignores case and accepts a root with or without its final '\': "\HKCU\Software" gives
// prefixLength 6 and leaves "Software", while "\HKCU" gives 5 and leaves an empty subpath. Without
// a match prefixLength is untouched.
const RegistryRoot* FindRegistryRoot(const wchar_t* path, int& prefixLength)
{
    for (const RegistryRoot& root : kRegistryRoots) {
        int length = static_cast<int>(std::wcslen(root.prefix));
        if (_wcsnicmp(path, root.prefix, static_cast<size_t>(length)) == 0) {
            prefixLength = length;
            return &root;
        }
        if (static_cast<int>(std::wcslen(path)) == length - 1 &&
            _wcsnicmp(path, root.prefix, static_cast<size_t>(length - 1)) == 0) {
            prefixLength = length - 1;
            return &root;
        }
    }
    return nullptr;
}

// A failed query counts as not empty, so a key that cannot be inspected is not reported as empty.
bool IsEmptyRegistryKey(HKEY key)
{
    DWORD subkeys = 0, values = 0;
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                            nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           subkeys == 0 && values == 0;
}

REGSAM RegistryAccessFor(unsigned char bitness)
{
    return bitness == 1 ? kRegistryAccess64 : kRegistryAccess;
}

RegistryKey::~RegistryKey()
{
    CloseAll();
}

// Members change only after success, which lets OpenSubKey roll back. The caller must have closed
// or set aside key_ first, because it is overwritten without being closed.
int RegistryKey::OpenUnder(HKEY parent, const String& parentPath, const wchar_t* subPath, int options,
                           REGSAM access)
{
    HKEY key = nullptr;
    // RegOpenKeyExW reports no disposition, so this initial value makes a plain open return
    // RegistryOpened.
    DWORD disposition = REG_OPENED_EXISTING_KEY;
    LONG status;
    if (options & RegistryOpenOnly)
        status = RegOpenKeyExW(parent, subPath, 0, access, &key);
    else
        status = RegCreateKeyExW(parent, subPath, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key,
                                 &disposition);
    if (status != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(status));
        return RegistryFailed;
    }
    key_ = key;
    path_ = parentPath;
    path_.AppendW(subPath);
    // The stored path ends in one '\', so a subkey's name can be appended directly: "HKEY_USERS\"
    // plus "A" becomes "HKEY_USERS\A\".
    if (path_.LengthW() > 0 && path_.AtW(path_.LengthW() - 1) != L'\\')
        path_.AppendCharW(L'\\');
    return disposition == REG_CREATED_NEW_KEY ? RegistryCreated : RegistryOpened;
}

int RegistryKey::Open(HKEY root, const wchar_t* subPath, int options, REGSAM access)
{
    CloseAll();
    String rootPath;
    // A handle outside the table leaves rootPath empty, and the stored path then begins with
    // subPath.
    for (const RegistryRoot& known : kRegistryRoots)
        if (known.handle == root) {
            String::MultiToWide(known.longName, kWholeText, rootPath, CP_ACP);
            rootPath.AppendCharW(L'\\');
        }
    return OpenUnder(root, rootPath, subPath, options, access);
}

int RegistryKey::OpenPath(const wchar_t* path, int options, REGSAM access)
{
    int prefixLength = 0;
    const RegistryRoot* root = FindRegistryRoot(path, prefixLength);
    if (!root) {
        // An unknown root also closes whatever was open, as Open does for a known one.
        CloseAll();
        SetLastError(ERROR_BAD_PATHNAME);
        return RegistryFailed;
    }
    return Open(root->handle, path + prefixLength, options, access);
}

int RegistryKey::OpenSubKey(const wchar_t* subPath, int options, REGSAM access)
{
    if (!key_) {
        SetLastError(ERROR_INVALID_HANDLE);
        return RegistryFailed;
    }
    // The level takes over the handle and path, so the parent stays open while the subkey is in
    // use.
    Level* level = new Level{key_, static_cast<String&&>(path_), parent_};
    key_ = nullptr;
    int result = OpenUnder(level->key, level->path, subPath, options, access);
    if (result == RegistryFailed) {
        // Saved because restoring the parent and freeing the level may change the last error.
        // After a failure the object is back on the key it had before the call.
        DWORD error = GetLastError();
        key_ = level->key;
        path_.Take(level->path);
        delete level;
        SetLastError(error);
        return RegistryFailed;
    }
    parent_ = level;
    return result;
}

// Closes the current key and returns to its parent, if there is one. On an object with nothing
// open it does nothing harmful and can be repeated.
void RegistryKey::Close()
{
    if (key_)
        RegCloseKey(key_);
    key_ = nullptr;
    path_.Free();
    if (Level* level = parent_) {
        key_ = level->key;
        path_.Take(level->path);
        parent_ = level->parent;
        delete level;
    }
}

void RegistryKey::CloseAll()
{
    while (key_ || parent_)
        Close();
}

bool RegistryKey::WriteValue(const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    if (!key_) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    LONG status = RegSetValueExW(key_, name, 0, type, static_cast<const BYTE*>(data), size);
    // Set on success too, so the last error then reads ERROR_SUCCESS.
    SetLastError(static_cast<DWORD>(status));
    return status == ERROR_SUCCESS;
}

namespace {

DWORD StringType(int options)
{
    if (options & RegistryBinary)
        return REG_BINARY;
    return (options & RegistryExpandable) ? REG_EXPAND_SZ : REG_SZ;
}

}  // namespace

bool RegistryKey::WriteString(const char* name, const char* data, int options)
{
    if (!key_) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if ((options & RegistryDeleteEmpty) && *data == 0) {
        LONG status = RegDeleteValueA(key_, name);
        // A value that was already absent satisfies the request to delete it.
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    // The size includes the terminating null: "abc" is written as 4 bytes, also under
    // RegistryBinary.
    LONG status = RegSetValueExA(key_, name, 0, StringType(options), reinterpret_cast<const BYTE*>(data),
                                 static_cast<DWORD>(std::strlen(data) + 1));
    SetLastError(static_cast<DWORD>(status));
    return status == ERROR_SUCCESS;
}

bool RegistryKey::WriteStringW(const wchar_t* name, const void* data, int options)
{
    // Without RegistryWideData, data points to narrow text. The A function needs a narrow name as
    // well, and a null name is passed on as null because it denotes the key's default value.
    if (!(options & RegistryWideData)) {
        String narrowName;
        String::WideToMulti(name ? name : L"", kWholeText, narrowName, -1, "?");
        return WriteString(name ? narrowName.Data() : nullptr, static_cast<const char*>(data), options);
    }
    if (!key_) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    const wchar_t* text = static_cast<const wchar_t*>(data);
    if ((options & RegistryDeleteEmpty) && *text == 0)
        return DeleteValue(name);
    // The size is in bytes with the terminator: "abc" takes 8.
    return WriteValue(name, StringType(options), text,
                      static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t)));
}

bool RegistryKey::WriteDword(const wchar_t* name, DWORD value, int options)
{
    if (!key_) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Zero is the empty value of a DWORD, so RegistryDeleteEmpty removes it instead of storing it.
    if ((options & RegistryDeleteEmpty) && value == 0)
        return DeleteValue(name);
    return WriteValue(name, REG_DWORD, &value, sizeof(value));
}

bool RegistryKey::WriteQword(const wchar_t* name, unsigned long long value)
{
    return WriteValue(name, REG_QWORD, &value, sizeof(value));
}

bool RegistryKey::WriteBytes(const wchar_t* name, const void* data, int length)
{
    return WriteValue(name, REG_BINARY, data, static_cast<DWORD>(length));
}

// An absent value counts as deleted, though the last error then still holds ERROR_FILE_NOT_FOUND.
bool RegistryKey::DeleteValue(const wchar_t* name)
{
    LONG status = key_ ? RegDeleteValueW(key_, name) : ERROR_INVALID_HANDLE;
    SetLastError(static_cast<DWORD>(status));
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

String RegistryKey::ReadStringW(const wchar_t* name, const wchar_t* defaultValue) const
{
    String value;
    DWORD type = 0;
    DWORD size = 0;
    // The first query obtains the type and byte size, the second the data. A closed key, a missing
    // value or a non-string type ends in the default; REG_EXPAND_SZ text is returned unexpanded.
    if (key_ && RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        value.SetLength(static_cast<int>(size));
        if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(value.Bytes()), &size) ==
            ERROR_SUCCESS) {
            value.SetLength(static_cast<int>(size));
            // Stored strings may carry one terminator, several or none. Stripping them turns the 8
            // bytes of "abc" into length 3.
            while (value.LengthW() > 0 && value.AtW(value.LengthW() - 1) == 0)
                value.SetLengthW(value.LengthW() - 1);
            return value;
        }
    }
    value.AssignW(defaultValue);
    return value;
}

DWORD RegistryKey::ReadDword(const wchar_t* name, DWORD defaultValue) const
{
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    // Data longer than 4 bytes fails with ERROR_MORE_DATA, and the type test refuses a 4-byte
    // value of another type; both give the default.
    if (key_ &&
        RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD)
        return value;
    return defaultValue;
}
