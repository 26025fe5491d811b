// The content of "SETUPBAT.BAT": the echo switch, the installation's folders
// and names as environment variables, then the batch commands, encoded for
// the command interpreter.
#pragma once

#include "core/String.h"

// Removes every line of a narrow text that reads "PAUSE" (any case) once
// blanks, one leading "@" and blanks again are trimmed away.
void RemovePauseLines(String& text);

// A wide path as it must stand between double quotes in a batch file for the
// interpreter to read it back unchanged: its percent signs doubled, so that
// "C:\50%off" is not taken for a variable's expansion.
String BatchQuotedText(const String& path);

// The wide "SET name=value" lines of the installation's variables, each
// ending in CR LF.
String BatchVariableLines();

// The file bytes of a wide text: UTF-8 after "@chcp 65001 >nul" when the
// console takes UTF-8 and the text holds a character at or above U+0080,
// else code page 1252 ("?" for what it cannot hold) after "@chcp 1252 >nul";
// every lone line feed becomes CR LF and the bytes end in CR LF.
String EncodeBatchFile(const String& wideText, bool utf8Console);

// Whether the running system's console takes UTF-8 batch files (Windows 7
// or later).
bool ConsoleTakesUtf8();

// The whole file for narrow (code page 1252) commands; PAUSE lines are
// removed first when nobody could answer them.
String BatchFileBytes(const String& commands, bool removePause);
