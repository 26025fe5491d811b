#include "ui/FatalMessageBox.h"

#include "core/Fatal.h"
#include "core/FormatText.h"
#include "core/MessageBox.h"
#include "core/String.h"
#include "core/Win32.h"

namespace {

constexpr UINT kFatalBoxStyle = MB_OK | MB_ICONERROR | MB_TOPMOST | MB_TASKMODAL;

}  // namespace

void ShowFatalMessageBox(const char* message)
{
    char caption[512];
    FormatText(caption, sizeof caption, "FATAL ERROR - %s", ProgramName());
    String messageW, captionW;
    String::MultiToWide(message, kWholeText, messageW);
    String::MultiToWide(caption, kWholeText, captionW);
    ShowMessageBox(messageW.DataW(), captionW.DataW(), kFatalBoxStyle);
}

void ShowFatalMessageBoxW(const wchar_t* message)
{
    ShowMessageBox(message, L"FATAL ERROR", kFatalBoxStyle);
}

void InstallFatalMessageBoxes()
{
    SetFatalMessageHandler(ShowFatalMessageBox);
    SetWideFatalMessageHandler(ShowFatalMessageBoxW);
}
