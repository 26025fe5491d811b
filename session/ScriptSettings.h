// Reads the setup script of the open archive into the installation settings
// and fills the string table; then builds the uninstaller image.
#pragma once

#include "session/Archive.h"
#include "session/InstallSettings.h"
#include "session/StartupSettings.h"

// Every failed check ends the run through the corrupt-installer error.
void ReadScript(SetupArchive& archive, const StartupSettings& startup, InstallSettings& settings);
