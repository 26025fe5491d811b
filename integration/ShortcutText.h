// Log lines of the shortcut steps that only a detailed log carries.
#pragma once

#include "core/String.h"

// ProductFlags bit 20.
bool DetailedLog();
// The format's two "%s" filled with the narrow name and the wide path, in
// the log when it is detailed.
void LogShortcut(const char* format, const String& name, const String& pathW);
// The path on the progress page's status line, unless ProductFlags bit 49
// keeps the status line quiet.
void ShowShortcutPath(const String& pathW);
