// Fonts (kind 4): registered under the Fonts key as they are written, and
// announced to every window once all files are in place; removed again at
// uninstallation.
#pragma once

#include "core/String.h"

#include <string>

// The font file at targetW: the value named by the font name (the UTF-8
// label) under the Fonts key with the bare file name as data, and the font
// resource added.
void RegisterFont(const String& targetW, const std::string& labelUtf8);

// WM_FONTCHANGE to all top-level windows when a font was registered in
// this run.
void BroadcastFontChange();

// Asked per font before it is removed (wide font name); true removes it.
using FontQuestion = bool (*)(const String& fontNameW);

// `ProductFonts` ("\"name\" \"file\" " per font): each font's value under
// the Fonts key, its font resource and its file in the fonts folder, unless
// mayRemove says no. Broadcasts the font change when one was removed, and
// returns whether one was.
bool RemoveProductFonts(const String& productFonts, FontQuestion mayRemove);
