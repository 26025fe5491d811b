// The registry part of the uninstallation: the values of "[Registry]", the
// product's own key (ProductRegistry) in the machine's and every user's
// hive, and the keys and values of "[Registry2]". Texts here are UTF-8.
#pragma once

#include "core/Array.h"
#include "core/String.h"
#include "core/Win32.h"

// Each line a value path ("\HKLM\...\name"); the value is deleted where its
// key exists.
void DeleteRecordedValues(Array<String>& lines, REGSAM access);

// Deletes "Software\<productRegistry>" with everything below it under
// HKEY_LOCAL_MACHINE and in every user hive, then each parent left empty
// (HKLM\Software and the hives' Software keys themselves stay).
void DeleteProductRegistry(const String& productRegistry, REGSAM access);

// The "[Registry2]" records: a one-field record is a key deleted when it is
// empty, a six-field record whose sixth field is "1" a value to delete; a
// path with "\HKAU\" applies to every user hive.
void DeleteRegistry2Records(const String& registry2Text, REGSAM access);
