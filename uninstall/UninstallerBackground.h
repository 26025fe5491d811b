// The uninstaller's background window: the look recorded in the Uninstall
// key, the uninstaller's own icon and the saved background bitmap.
#pragma once

#include "uninstall/UninstallData.h"

// Loads "uninstall.ico" of the uninstall data folder as the icons of every
// window of the run when it exists; then, unless the product has no
// background window, creates it (minimised with /min).
void ShowUninstallerBackground(const RecordedProduct& product, const String& uninstallDir);
