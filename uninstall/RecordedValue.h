// Registry values named in the uninstall record by one path: a root prefix
// ("\HKLM\"...), the key path, and the value name after the last backslash.
// A path given without its leading backslash ("HKLM\...", as the script's
// installation-folder value may be) means the same value.
#pragma once

#include "core/String.h"
#include "core/Win32.h"

// The path in its recorded form, with the leading backslash (wide).
String FullRegistryValuePath(const String& valuePath);

// Writes wide text data into the value, creating its key when missing.
// False with the system error in the thread's last error.
bool WriteRecordedValue(const String& valuePath, const String& data, REGSAM access);

// The value's text, or empty when the key or the value is missing.
String ReadRecordedValue(const String& valuePath, REGSAM access);

// Deletes the value (wide path) when its key exists; the key is never
// created. access chooses the registry view.
void DeleteRecordedValue(const String& valuePath, REGSAM access);
