// Texts of the shortcut steps: wide paths and names as narrow log text, and
// the log lines that only a detailed log carries.
#pragma once

#include "core/String.h"

// ANSI code page, "?" for what it cannot hold.
String AnsiText(const String& wide);

// ProductFlags bit 20.
bool DetailedLog();
// The format's two "%s" filled with the narrow name and the wide path, in
// the log when it is detailed.
void LogShortcut(const char* format, const String& name, const String& pathW);
// The path on the progress page's status line, unless ProductFlags bit 49
// keeps the status line quiet.
void ShowShortcutPath(const String& pathW);
