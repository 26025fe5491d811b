#include "engine/UninstallKey.h"

#include "core/Paths.h"
#include "session/InstallSettings.h"
#include "uninstall/RecordedValue.h"
#include "uninstall/UninstallKeyPath.h"

namespace {

constexpr int kLongestValue = 4096;

void CutToLongestValue(String& value)
{
    if (value.LengthW() > kLongestValue)
        value.SetLengthW(kLongestValue);
}

}  // namespace

bool OpenUninstallKeyForReading(RegistryKey& key, const String& name)
{
    return key.Open(HKEY_LOCAL_MACHINE, UninstallKeyPath(WidePath(name)).DataW(), RegistryOpenOnly,
                    KEY_READ) != RegistryFailed;
}

String ReadUninstallValue(const RegistryKey& key, const wchar_t* name)
{
    String value = key.ReadStringW(name);
    CutToLongestValue(value);
    return value;
}

String ReadRegistryValueAt(const String& valuePathW)
{
    const REGSAM view = RegistryAccessFor(Installation().script.bitness) & KEY_WOW64_64KEY;
    String value = ReadRecordedValue(valuePathW, KEY_READ | view);
    CutToLongestValue(value);
    return value;
}
