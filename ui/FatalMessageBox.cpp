/*
 * Shows fatal errors in a box without an owner window, so it needs no window of the program, and
 * registers the narrow and wide versions as handlers.
 */
#include "ui/FatalMessageBox.h"

#include "core/Fatal.h"
#include "core/FormatText.h"
#include "core/Win32.h"

namespace {

constexpr UINT kFatalBoxStyle = MB_OK | MB_ICONERROR | MB_TOPMOST | MB_TASKMODAL;

}  // namespace

void ShowFatalMessageBox(const char* message)
{
    // Otherwise a busy cursor set earlier could remain while the box waits.
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    char caption[512];
    FormatText(caption, sizeof caption, "FATAL ERROR - %s", ProgramName());
    MessageBoxA(nullptr, message, caption, kFatalBoxStyle);
}

void ShowFatalMessageBoxW(const wchar_t* message)
{
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    MessageBoxW(nullptr, message, L"FATAL ERROR", kFatalBoxStyle);
}

void InstallFatalMessageBoxes()
{
    SetFatalMessageHandler(ShowFatalMessageBox);
    SetWideFatalMessageHandler(ShowFatalMessageBoxW);
}
