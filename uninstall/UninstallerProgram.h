// The uninstaller program in the uninstall data folder: the uninstaller
// image of the archive, or a copy of the running program, put in place at
// the next start of Windows when the path is locked.
#pragma once

#include "core/String.h"
#include "session/Archive.h"

// uninstallerPath is wide. An image without the setup section goes through
// the file writer with the setup script's uninstaller date (replaced at the
// next start when the path is locked); otherwise
// the running program's own file is copied. Failures go to the failure
// summary, a scheduled replacement to the installation log (and sets the
// restart need); nothing stops the installation. True when the image has
// just been written to the path itself.
bool WriteUninstallerProgram(const String& uninstallerPath, const UninstallerImage& image);
