#include "engine/SequenceMessages.h"

#include "core/Fatal.h"
#include "core/Win32.h"
#include "engine/ExitRoutine.h"
#include "engine/FatalDisplay.h"
#include "engine/InstallSettings.h"
#include "ui/StringTable.h"

namespace {

constexpr std::uint64_t kErrorBoxesInAutomaticMode = 1ull << 35;
constexpr int kCancelledText = 98;
constexpr int kCancelledCaption = 65;

}  // namespace

void ShowErrorBox(const String& textW)
{
    const InstallSettings& settings = Installation();
    if (settings.automaticMode && !(settings.script.productFlags & kErrorBoxesInAutomaticMode))
        return;
    MessageBoxW(nullptr, textW.DataW(), ErrorCaption().DataW(), MB_OK | MB_ICONERROR);
}

bool AskQuestion(const String& textW, const String& captionW)
{
    return MessageBoxW(nullptr, textW.DataW(), captionW.DataW(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void EndInstallation()
{
    ExitEngine(1);
}

void RefuseInstallation(const String& textW)
{
    ShowErrorBox(textW);
    EndInstallation();
}

void CancelInstallation()
{
    if (!Installation().automaticMode)
        MessageBoxW(nullptr, Text(kCancelledText).DataW(), Text(kCancelledCaption).DataW(),
                    MB_OK | MB_ICONWARNING);
    EndInstallation();
}

void PageNotAvailable(const char* page)
{
    FatalError("The %s page is not available in this build.", page);
}
