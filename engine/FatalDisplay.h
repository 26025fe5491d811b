// How the engine shows the text of a fatal error before it ends.
#pragma once

// The fatal-message handler of the engine: an error box with the text (code
// page 1252, or UTF-8 when marked), then the exit routine with code 1.
[[noreturn]] void ShowFatalErrorAndExit(const char* message);
