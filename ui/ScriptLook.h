// The installer's background look, taken from the setup script in two
// steps: the fields read before the window is created, then the rest.
#pragma once

#include "format/Script.h"
#include "ui/BackgroundSettings.h"

// Fields 1-6: whole screen (ProductFlags bit 40), taskbar text, fixed title
// and title size.
void TakeEarlyLook(const format::Script& script, BackgroundSettings& look);

// Colours, bitmap, title and footer texts and fonts (fields 22-40).
void TakeLook(const format::Script& script, BackgroundSettings& look);
