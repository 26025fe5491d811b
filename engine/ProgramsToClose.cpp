/*
 * Closes the programs on the script's list before installation goes on, and ends the run through
 * CancelInstallation if closing them is called off.
 */
#include "engine/ProgramsToClose.h"

#include "core/WindowMessages.h"
#include "engine/SequenceMessages.h"
#include "integration/RunningPrograms.h"
#include "session/InstallSettings.h"
#include "ui/BackgroundWindow.h"

namespace {

constexpr int kInstallationCaption = 65;
constexpr unsigned long kSettleMs = 333;

}  // namespace

void CloseProgramsBeforeInstalling()
{
    const std::vector<format::AutoCloseEntry>& list = Installation().script.programsToClose;
    if (list.empty())
        return;
    Array<format::AutoCloseEntry> entries;
    // The script holds a standard vector, so its entries are copied into the Array that is passed
    // on.
    for (const format::AutoCloseEntry& entry : list)
        entries.AddCopy(entry);
    if (!CloseRunningPrograms(entries, kCloseAtInstallation, kInstallationCaption))
        CancelInstallation();
    ProcessMessagesFor(kSettleMs);
    // When a foreground program closes, Windows may activate some other window, so the background
    // is raised again.
    BringBackgroundToFront();
}
