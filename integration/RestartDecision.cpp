/*
 * Decides whether Windows restarts after an installation, and starts that restart. The choice is a
 * pure function of flags and mode; a second function applies it to the current installation and
 * asks the user where needed. The restart itself does not check the decision, so callers have to
 * obtain it first.
 */
#include "integration/RestartDecision.h"

#include "format/ProductFlags.h"
#include "integration/Shutdown.h"
#include "session/InstallSettings.h"
#include "session/StringTable.h"

namespace {

constexpr int kRestartTitle = 20;
constexpr int kRestartQuestion = 37;

// SHTDN_REASON_FLAG_PLANNED | SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_INSTALLATION
constexpr unsigned long kInstallationRestartReason = 0x80040002;

}  // namespace

RestartChoice RestartChoiceFor(std::uint64_t productFlags, bool automaticMode)
{
    if (!(productFlags & format::product_flag::RestartNeeded))
        return RestartChoice::NotNeeded;
    // Reached only when a restart is needed; outside automatic mode the user is therefore asked
    // whatever the second flag says.
    if (automaticMode && !(productFlags & format::product_flag::AskRestartInAutomaticMode))
        return RestartChoice::Restart;
    return RestartChoice::AskUser;
}

bool RestartDecided(HWND owner)
{
    const InstallSettings& settings = Installation();
    switch (RestartChoiceFor(settings.script.productFlags, settings.automaticMode)) {
    case RestartChoice::NotNeeded:
        return false;
    case RestartChoice::Restart:
        return true;
    case RestartChoice::AskUser:
        break;
    }
    // A box that cannot be shown returns 0, which counts as No.
    return MessageBoxW(owner, Text(kRestartQuestion).DataW(), Text(kRestartTitle).DataW(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool RestartAfterInstallation()
{
    return Shutdown(ShutdownRestart, 0, kInstallationRestartReason);
}
