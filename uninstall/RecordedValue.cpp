/*
 * Deletes one registry value named by a combined path.
 */
#include "uninstall/RecordedValue.h"

#include "core/RegistryKey.h"

void DeleteRecordedValue(const String& valuePath, REGSAM access)
{
    const int separator = valuePath.FindLastCharW(L'\\');
    // No backslash, or only a leading one, leaves no key path to open.
    if (separator <= 0)
        return;
    const String keyPath = valuePath.LeftW(separator);
    const String valueName = valuePath.MidW(separator + 1);
    RegistryKey key;
    if (key.OpenPath(keyPath.DataW(), RegistryOpenOnly, access) != RegistryFailed)
        key.DeleteValue(valueName.DataW());
}
