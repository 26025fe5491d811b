// The installer's background window: created while the script is read,
// once its first fields are known, unless the product has none.
#pragma once

#include "session/InstallSettings.h"
#include "session/StartupSettings.h"

// Fields 1-6 are read: the window appears (minimised with /min) with the
// program icons, and the exit routine will destroy it.
void ShowInstallerBackground(const StartupSettings& startup, const InstallSettings& settings);

// The whole script is read: the window takes the rest of its look.
void CompleteInstallerBackground(const InstallSettings& settings);

// After the language step: the localised title becomes string 0 of the
// current language.
void ShowLocalisedBackgroundTitle();
