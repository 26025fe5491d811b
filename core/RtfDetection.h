// Licence and readme texts are shown as rich text when they are RTF.
#pragma once

#include "core/String.h"

// True when the text begins with "{\rtf" (exact case).
inline bool IsRtf(const String& text)
{
    return text.StartsWith("{\\rtf", 5);
}
