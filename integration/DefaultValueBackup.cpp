/*
 * Names and writes the backup of a registry key's default value before replacing it.
 */
#include "integration/DefaultValueBackup.h"

// Dropped characters leave no gap: "A\B" becomes "AB Backup".
String BackupValueName(const String& productName)
{
    String name;
    for (int i = 0; i < productName.LengthW(); ++i) {
        const wchar_t c = productName.AtW(i);
        if (c != L'\\' && c != L'\r' && c != L'\n' && c != L'\t')
            name.AppendCharW(c);
    }
    name.AppendW(L" Backup");
    return name;
}

bool ReplaceDefaultValue(RegistryKey& key, const String& value, const String& backupName)
{
    // Must be read before the write below overwrites it.
    const String old = key.ReadStringW(L"");
    if (!old.IsEmpty() && !old.Equals(value))
        key.WriteStringW(backupName.DataW(), old.DataW(), RegistryWideData);
    return key.WriteStringW(L"", value.DataW(), RegistryWideData);
}
