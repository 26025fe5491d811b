// The version text of an existing file, for the version comparison of the
// system-folder and versioned-program kinds.
#pragma once

#include "core/String.h"

// The "FileVersion" string of the file's version resource, for the first
// language and code page the resource lists, with every "," turned into "."
// and surrounding white space removed; narrow (ANSI). Empty when the file
// (wide path) has no such resource.
String FileVersionText(const String& path);
