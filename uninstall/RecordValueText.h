// The decimal and colour texts of the Uninstall key's background values.
#pragma once

#include "core/String.h"

#include <cstdint>

// "%.6f" without trailing zeros and a trailing ".": 1.0 gives "1".
String SizeFactorText(double factor);
// Six upper-case hexadecimal digits red, green, blue of a COLORREF.
String ColorText(std::uint32_t colorref);
// The reverse: an optional "#" and up to six hexadecimal digits (padded
// with zeros on the left); anything else is -1, no colour.
int ParseColorText(const String& text);
