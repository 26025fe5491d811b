// The products' keys under HKEY_LOCAL_MACHINE
// "Software\Microsoft\Windows\CurrentVersion\Uninstall", opened for reading
// in the product's registry view.
#pragma once

#include "core/RegistryKey.h"
#include "core/String.h"

// name: the key's narrow name (marker convention).
bool OpenUninstallKeyForReading(RegistryKey& key, const String& name);

// A string value cut to 4096 characters.
String ReadUninstallValue(const RegistryKey& key, const wchar_t* name);

// A value path with its root prefix in the form "\HKLM\" (a path given as
// "HKLM\..." gains the leading backslash).
String FullRegistryValuePath(const String& valuePathW);

// A registry value by its full path: a root ("HKLM\" or "\HKLM\" and the
// other prefixes), the key path, and the value name after the last "\".
// Empty when the key or the value is missing.
String ReadRegistryValueAt(const String& valuePathW);
