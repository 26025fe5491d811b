// The engine's entry: prepares the process, reads the command line and
// chooses between uninstalling and installing. Never returns.
#pragma once

#include "core/Win32.h"

[[noreturn]] void RunEngine(HINSTANCE instance);
