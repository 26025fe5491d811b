// How the engine shows the text of a fatal error before it ends.
#pragma once

#include "core/String.h"

// The caption of error boxes: localised string 21 once the string table has
// been read, "Error" before that and whenever that string is empty (wide).
String ErrorCaption();

// The fatal-message handlers of the engine: an error box with the text
// (narrow: code page 1252, or UTF-8 when marked), then the exit routine with
// code 1.
[[noreturn]] void ShowFatalErrorAndExit(const char* message);
[[noreturn]] void ShowWideFatalErrorAndExit(const wchar_t* message);
