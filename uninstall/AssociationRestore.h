// Undoing the product's file associations: every value the installation
// replaced comes back from the backup value it saved beside it, and the keys
// the installation created are deleted once nothing else lives in them.
#pragma once

#include "core/Array.h"
#include "core/String.h"
#include "uninstall/UninstallData.h"

// Restores or removes each association with a non-empty extension and type
// name under HKEY_CLASSES_ROOT, then tells the shell.
void RestoreAssociations(Array<FileAssociation>& associations, const String& productName);
