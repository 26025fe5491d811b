// The uninstaller's run as the entry point starts it for /u:"name".
#pragma once

#include "session/StartupSettings.h"
#include "uninstall/UninstallData.h"

// Removes the product named by the command line (a "No" at the
// confirmation ends the process with exit code 1). True when the removal
// completed; product holds what the record said.
bool RunUninstaller(const StartupSettings& settings, RecordedProduct& product);
