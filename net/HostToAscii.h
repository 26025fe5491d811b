// The ASCII form of an internationalised host name.
#pragma once

#include "core/String.h"

// name is UTF-8 (or ASCII). Converted with IdnToAscii of normaliz.dll
// (loaded on first use); when that function is missing or fails, the name
// comes back unchanged. The result holds at most 4,094 characters.
String HostToAscii(const String& name);
