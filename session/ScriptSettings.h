// Reads the setup script of the open archive into the installation settings
// and fills the string table; then builds the uninstaller image.
#pragma once

#include <functional>

#include "session/Archive.h"
#include "session/InstallSettings.h"
#include "session/StartupSettings.h"

// Every failed check ends the run through the corrupt-installer error.
// `afterEarlyFields` runs once fields 1-6 are in settings.script, right
// before the script checksum is compared (the background window appears
// there, so that a corrupt script's message has an owner).
void ReadScript(SetupArchive& archive, const StartupSettings& startup, InstallSettings& settings,
                const std::function<void()>& afterEarlyFields = {});
