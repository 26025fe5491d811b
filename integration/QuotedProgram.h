// A command that starts with a quoted program: "\"C:\\a b\\x.exe\" /s".
#pragma once

#include "core/String.h"

// The wide text from `quote` (the position of the opening quote) up to the
// closing one is the program, a doubled quote inside standing for one; the
// trimmed text after it is the rest.
void SplitQuotedProgram(const String& text, int quote, String& program, String& rest);
