// The products' keys under HKEY_LOCAL_MACHINE
// "Software\Microsoft\Windows\CurrentVersion\Uninstall", opened for reading
// in the process's own registry view, where the record is written and the
// uninstaller opens it; and the registry values the script names.
#pragma once

#include "core/RegistryKey.h"
#include "core/String.h"

// name: the key's narrow name (marker convention).
bool OpenUninstallKeyForReading(RegistryKey& key, const String& name);

// A string value cut to 4096 characters.
String ReadUninstallValue(const RegistryKey& key, const wchar_t* name);

// A registry value by its full path, in the product's registry view: a root
// ("HKLM\" or "\HKLM\" and the other prefixes), the key path, and the value
// name after the last "\". Cut to 4096 characters; empty when the key or the
// value is missing.
String ReadRegistryValueAt(const String& valuePathW);
