#include "engine/FatalDisplay.h"

#include "core/String.h"
#include "core/Win32.h"
#include "engine/ExitRoutine.h"

// The caption becomes localised string 21 once the string table exists;
// until then (and whenever that string is empty) it is "Error".
void ShowFatalErrorAndExit(const char* message)
{
    String text;
    String::FromMarkedNarrow(message, text, 1252);
    MessageBoxW(nullptr, text.DataW(), L"Error", MB_ICONERROR);
    ExitEngine(1);
}
