// The system's command interpreter, which runs the engine's batch files.
#pragma once

#include "core/String.h"

// The wide path of "%comspec%"; when the variable gives nothing usable,
// "command.com" in the Windows folder on Windows 9x and "cmd.exe" in the
// system folder otherwise.
String CommandInterpreterPath();
