/*
 * Shows the sequence's message boxes and ends its run. Refusing and cancelling both finish in
 * EndInstallation, which leaves through the exit routine, so callers need no return after them.
 * Automatic mode suppresses the cancellation message, and error boxes too unless a product flag
 * asks for them.
 */
#include "engine/SequenceMessages.h"

#include "core/Fatal.h"
#include "core/Win32.h"
#include "engine/FatalDisplay.h"
#include "format/ProductFlags.h"
#include "session/ExitRoutine.h"
#include "session/InstallSettings.h"
#include "session/StringTable.h"

namespace {

constexpr int kCancelledText = 98;
constexpr int kCancelledCaption = 65;

}  // namespace

void ShowErrorBox(const String& textW)
{
    const InstallSettings& settings = Installation();
    if (settings.automaticMode &&
        !(settings.script.productFlags & format::product_flag::ErrorBoxesInAutomaticMode))
        return;
    MessageBoxW(nullptr, textW.DataW(), ErrorCaption().DataW(), MB_OK | MB_ICONERROR);
}

// Asks even in automatic mode, so a caller that must stay silent has to test for that first.
// MessageBoxW returns 0 when it fails, which counts as No.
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

// ErrorBoxesInAutomaticMode has no effect here: automatic mode always drops this message.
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
