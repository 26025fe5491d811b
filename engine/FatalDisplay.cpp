/*
 * Puts a fatal message in an error box and ends the run; the narrow handler only converts its text
 * and hands over to the wide one, which leaves through ExitEngine.
 */
#include "engine/FatalDisplay.h"

#include "core/Win32.h"
#include "session/ExitRoutine.h"
#include "session/StringTable.h"

namespace {

constexpr int kErrorCaption = 21;

}  // namespace

String ErrorCaption()
{
    String caption = StringTableRead() ? Text(kErrorCaption) : String();
    if (caption.IsEmpty())
        caption.AssignW(L"Error");
    return caption;
}

void ShowFatalErrorAndExit(const char* message)
{
    String text;
    String::FromMarkedNarrow(message, text, 1252);
    ShowWideFatalErrorAndExit(text.DataW());
}

void ShowWideFatalErrorAndExit(const wchar_t* message)
{
    MessageBoxW(nullptr, message, ErrorCaption().DataW(), MB_ICONERROR);
    ExitEngine(1);
}
