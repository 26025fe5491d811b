// The engine's command line: /a, /d:"dir", /n:"name", /u:"name", /r:"program",
// /b1:"commands", /b2:"commands", /b3:"commands" and /min.
#pragma once

#include "core/String.h"

struct StartupSettings;

// Parses the arguments of a whole command line (its first token, the program
// path, is skipped) into the settings. On a bad token returns false with the
// usage error's heading in errorText (wide).
bool ParseCommandLine(const wchar_t* commandLine, StartupSettings& settings, String& errorText);

// The usage message around a heading (wide), for the program file name given.
String UsageMessage(const wchar_t* heading, const wchar_t* programFileName);

// Raises the usage message as a fatal error; does not return.
[[noreturn]] void UsageError(const wchar_t* heading);
