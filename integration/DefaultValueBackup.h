// Replacing a key's default value so that the uninstaller can put the old
// one back: the old text is saved under the product's backup value name in
// the same key, unless it is empty or equal to the new text (so a second
// installation never backs up the first one's own value).
#pragma once

#include "core/RegistryKey.h"
#include "core/String.h"

// The product name (wide) followed by " Backup", without backslashes, CR,
// LF and TAB.
String BackupValueName(const String& productName);

// Writes `value` (wide) as the default value of the open key.
bool ReplaceDefaultValue(RegistryKey& key, const String& value, const String& backupName);
