// Localised texts with values filled in. The texts come from the product's
// script, so they are never handed to printf: each "%s", "%d", "%u" or "%i"
// takes the next value as text, "%%" is one percent sign, and anything else
// stays as it is.
#pragma once

#include "core/String.h"

#include <initializer_list>

String FillPlaceholders(const String& textW, std::initializer_list<const wchar_t*> values);
// Localised string `number` with the values filled in.
String LocalisedFormat(int number, std::initializer_list<const wchar_t*> values);
