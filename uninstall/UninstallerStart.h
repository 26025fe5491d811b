// The uninstaller's run as the entry point starts it for /u:"name".
#pragma once

#include "session/StartupSettings.h"

// Removes the product named by the command line and, when that completed,
// starts the self-removal; always ends the process with exit code 0 (or 1
// when the user declined).
[[noreturn]] void RunUninstaller(const StartupSettings& settings);
