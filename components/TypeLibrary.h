// Type libraries (kind 8), registered and unregistered through oleaut32's
// type-library functions (loaded on first use).
#pragma once

#include "core/String.h"

// The library file at the wide path loaded and registered (no help folder).
// False with the failing result as the thread's error code.
bool RegisterTypeLibrary(const String& path);
// The library file loaded for its attributes, and the registration of that
// identifier, version, locale and system kind removed. False as above.
bool UnregisterTypeLibrary(const String& path);
