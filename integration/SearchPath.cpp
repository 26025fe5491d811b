/*
 * Reads the machine's "Path" value, lets EditSearchPathText change the text in memory and writes
 * it back only when that reports a change. The broadcast follows once the key is closed, so an
 * unchanged path costs neither a write nor a wait.
 */
#include "integration/SearchPath.h"

#include "core/Win32.h"
#include "integration/SearchPathEdit.h"

namespace {

constexpr wchar_t kEnvironmentKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr REGSAM kEnvironmentAccess = 0x2000F;
constexpr UINT kBroadcastTimeoutMs = 5000;

// The value's text without its terminating zeros; empty when it is missing.
String ReadWholeValue(HKEY key, const wchar_t* name)
{
    String value;
    DWORD size = 0;
    LONG status = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size);
    // The value can grow between two calls. ERROR_MORE_DATA then delivers the new size in read,
    // and the loop tries again with a buffer that large.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        value.SetLength(static_cast<int>(size));
        DWORD read = size;
        status = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value.Bytes()), &read);
        if (status == ERROR_SUCCESS) {
            value.SetLengthW(static_cast<int>(read / sizeof(wchar_t)));
            while (value.LengthW() > 0 && value.AtW(value.LengthW() - 1) == L'\0')
                value.EraseBackW(1);
            return value;
        }
        size = read;
    }
    value.Truncate();
    return value;
}

}  // namespace

void EditSearchPath(const String& folderW, bool add)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEnvironmentKey, 0, kEnvironmentAccess, &key) != ERROR_SUCCESS)
        return;
    String path = ReadWholeValue(key, L"Path");
    // An empty text also stands for a failed read, so a "Path" that could not be read is never
    // replaced by the folder alone.
    const bool changed = !path.IsEmpty() && EditSearchPathText(path, folderW, add);
    // The size is in bytes and includes the terminator: 10 characters are written as 22 bytes.
    if (changed)
        RegSetValueExW(key, L"Path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(path.DataW()),
                       static_cast<DWORD>((path.LengthW() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    if (changed)
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                            SMTO_ABORTIFHUNG, kBroadcastTimeoutMs, nullptr);
}
