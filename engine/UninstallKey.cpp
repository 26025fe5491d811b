/*
 * Reads string values from the registry in the view that the product's bitness selects. A key that
 * cannot be opened gives an empty string from ReadRegistryValueAt, so its callers cannot tell it
 * from an empty value.
 */
#include "engine/UninstallKey.h"

#include "core/Paths.h"
#include "session/InstallSettings.h"

namespace {

constexpr int kLongestValue = 4096;
constexpr unsigned char kSixtyFourBitProduct = 1;
const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// A 32-bit process is redirected to the 32-bit view of HKLM\Software unless the 64-bit one is
// asked for by flag.
REGSAM ReadAccess()
{
    return Installation().script.bitness == kSixtyFourBitProduct ? KEY_READ | KEY_WOW64_64KEY : KEY_READ;
}

}  // namespace

bool OpenUninstallKeyForReading(RegistryKey& key, const String& name)
{
    String path(kUninstallRoot);
    path.Append(WidePath(name));
    return key.Open(HKEY_LOCAL_MACHINE, path.DataW(), RegistryOpenOnly, ReadAccess()) != RegistryFailed;
}

String ReadUninstallValue(const RegistryKey& key, const wchar_t* name)
{
    String value = key.ReadStringW(name);
    if (value.LengthW() > kLongestValue)
        value.SetLengthW(kLongestValue);
    return value;
}

String FullRegistryValuePath(const String& valuePathW)
{
    String path;
    if (valuePathW.AtW(0) != L'\\')
        path.AppendCharW(L'\\');
    path.Append(valuePathW);
    return path;
}

String ReadRegistryValueAt(const String& valuePathW)
{
    const String path = FullRegistryValuePath(valuePathW);
    // Splits at the last backslash: \HKLM\Software\App\Version gives the key \HKLM\Software\App
    // and the value Version. Stopping at index 0 means that only the leading backslash was found,
    // so there is no key to open.
    int separator = path.LengthW() - 1;
    while (separator > 0 && path.AtW(separator) != L'\\')
        --separator;
    if (separator <= 0)
        return String();
    RegistryKey key;
    if (key.OpenPath(path.LeftW(separator).DataW(), RegistryOpenOnly, ReadAccess()) == RegistryFailed)
        return String();
    return ReadUninstallValue(key, path.MidW(separator + 1).DataW());
}
