// The script's texts as the engine's strings: narrow ones as stored, wide
// ones as UTF-16, and the marker convention between the two.
#pragma once

#include "core/String.h"

#include <string>

String Narrow(const std::string& text);
String Wide(const std::u16string& text);
// A narrow text (ANSI, or UTF-8 after a "|") as UTF-16; codePage -1 is ANSI.
String WideOfMarked(const String& narrow, int codePage = -1);
String WideOfMarked(const std::string& narrow, int codePage = -1);
String MarkedOfWide(const String& wide);
// ANSI with "?" for characters the code page cannot hold, for log lines.
String AnsiOfWide(const String& wide);
// Whether a decoded (UTF-16) installation-directory text names a registry
// value to read the folder from: it begins with "HKLM\" or "HKCU\", in
// exactly that case.
bool IsRegistryReferenceW(const String& wide);
// Empty or only blanks.
bool IsBlank(const String& narrow);
bool IsBlank(const std::string& narrow);
