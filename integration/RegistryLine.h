// One line of the script's registry list split into its comma-separated
// fields: blanks before a field are skipped; a field that begins with a
// double quote runs to the matching closing quote, a doubled quote inside
// standing for one quote (anything after the closing quote up to the comma
// is dropped); any other field ends at the next comma.
#pragma once

#include "core/Array.h"
#include "core/String.h"

void SplitRegistryLine(const String& line, Array<String>& fields);
