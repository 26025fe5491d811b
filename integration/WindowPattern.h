// Which windows an entry of the close list names. A pattern that begins with
// "*" matches any text that contains the rest of it; any other pattern must
// equal the text exactly (letter case counts).
#pragma once

#include "core/String.h"

bool WindowPatternMatches(const String& patternW, const String& textW);

// Every non-empty pattern matches, and at least one pattern is not empty:
// an entry with both patterns empty names no window.
bool WindowMatchesPatterns(const String& classPatternW, const String& titlePatternW, const String& classW,
                           const String& titleW);
