// Whether an installation ends with a restart of Windows.
#pragma once

#include "core/Win32.h"

#include <cstdint>

enum class RestartChoice { NotNeeded, Restart, AskUser };

// ProductFlags bit 14 means a restart is needed; automatic mode restarts
// without asking unless ProductFlags bit 41 asks for the question there too.
RestartChoice RestartChoiceFor(std::uint64_t productFlags, bool automaticMode);

// Applies the choice to the installation's flags and mode; the question
// (localised string 37, title string 20) is a Yes/No box owned by `owner`.
bool RestartDecided();

// Restarts Windows without force, with the reason of a planned application
// installation.
bool RestartAfterInstallation();
