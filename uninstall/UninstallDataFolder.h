// The uninstall data folder, made before the uninstall record is written.
#pragma once

#include "core/String.h"

// Creates the (wide) folder with any missing parents. A failure goes to the
// installation log; the record is written all the same, each part failing
// on its own.
bool CreateUninstallDataFolder(const String& uninstallDir);
