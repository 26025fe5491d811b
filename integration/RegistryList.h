// The registry step of the installation: the product's own key, then the
// script's registry list. Lines have one field (a key to create) or six:
// key path, value name (both UTF-8), type code, data, "1" = not applied at
// installation, "1" = deleted by the uninstaller. A key path names its root
// with a prefix such as "\HKLM\", or "\HKAU\" for every user hive.
#pragma once

#include "core/String.h"
#include "core/Win32.h"

// The whole step from the installation settings; skipped when the
// installation directory is on removable media and ProductFlags2 bit 15 is
// set. No failure stops it: failures go to the failure summary.
void ApplyRegistryList(bool installDirRemovable);

// The lines of `text` ("\r\n" or "\n" between lines), in order.
void ApplyRegistryLines(const String& text, REGSAM access);
