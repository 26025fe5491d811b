// Registry values named in the uninstall record by one path: a root prefix
// ("\HKLM\"...), the key path, and the value name after the last backslash.
#pragma once

#include "core/String.h"
#include "core/Win32.h"

// Deletes the value (wide path) when its key exists; the key is never
// created. access chooses the registry view.
void DeleteRecordedValue(const String& valuePath, REGSAM access);
