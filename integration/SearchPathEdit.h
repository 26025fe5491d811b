// The edit of the system search path's text for one folder F, letter case
// ignored. Adding appends F unless "F;" is in the text or the text ends with
// F; the uninstaller's removal takes out "F;" where it stands, else a
// trailing F with the one ";" before it. A text that already ends with ";"
// gets "F;" so that it keeps its form, and the removal gives back exactly
// the text that was there before the installation.
#pragma once

#include "core/String.h"

// True when the wide text changed.
bool EditSearchPathText(String& pathW, const String& folderW, bool add);
