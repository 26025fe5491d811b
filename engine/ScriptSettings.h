// Reads the setup script of the open archive into the installation settings
// and fills the string table; then builds the uninstaller image.
#pragma once

#include "engine/Archive.h"
#include "engine/InstallSettings.h"
#include "engine/StartupSettings.h"

// Every failed check ends the run through the corrupt-installer error.
void ReadScript(SetupArchive& archive, const StartupSettings& startup, InstallSettings& settings);
