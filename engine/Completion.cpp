/*
 * Runs the closing steps of a successful installation in a fixed order and then ends the process.
 * The uninstall record is written before the post-installation batch, and the log is finished
 * before the installation-exit batch. Both the summary choices and the restart decision are taken
 * before the exit batch but carried out after it, once empty folders are gone and file system
 * redirection is restored. Settings and sequence state are shared objects that earlier steps have
 * filled.
 */
#include "engine/Completion.h"

#include "core/Folders.h"
#include "core/FsRedirection.h"
#include "core/Paths.h"
#include "core/Win32.h"
#include "engine/ExitActions.h"
#include "engine/NotificationRequest.h"
#include "engine/SequenceBatches.h"
#include "engine/RestorePointSteps.h"
#include "engine/SequenceMessages.h"
#include "format/ProductFlags.h"
#include "integration/BatchRunner.h"
#include "integration/DesktopRefresh.h"
#include "integration/RestartDecision.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "ui/ProgressBar.h"
#include "ui/ProgressPage.h"
#include "ui/StatusLine.h"
#include "ui/SummaryPage.h"
#include "uninstall/InstallationRecord.h"

namespace {

constexpr unsigned char kSixtyFourBitProduct = 1;
constexpr int kCompletingStatus = 36;
constexpr int kCompleteProgress = 100;

void RemoveIfEmpty(const String& folder)
{
    if (!folder.IsEmpty())
        RemoveDirectoryW(folder);
}

void RestoreRedirection()
{
    const InstallSettings& settings = Installation();
    // Redirection is reverted only if it was switched: the product is 64-bit and the switch did
    // not fail. Otherwise redirectionState holds nothing to go back to.
    if (settings.script.bitness == kSixtyFourBitProduct && !settings.redirectionSwitchFailed)
        RevertFsRedirection(settings.redirectionState);
}

}  // namespace

void RemoveEmptyInstallationFolders()
{
    const SequenceState& sequence = Sequence();
    // The installation folder comes last, because it can only be empty once any of the other two
    // that lies inside it has gone.
    RemoveIfEmpty(sequence.sharedDir);
    RemoveIfEmpty(sequence.uninstallDir);
    RemoveIfEmpty(sequence.installDir);
}

void CompleteInstallation()
{
    const InstallSettings& settings = Installation();
    const SequenceState& sequence = Sequence();
    const std::uint64_t flags = settings.script.productFlags;
    HoldStatus(settings.script.statusMinimumMs);
    SetStatus(kCompletingStatus);
    SetProgress(kCompleteProgress);
    if (flags & format::product_flag::KeepsUninstallRecord)
        WriteInstallationRecord();
    RunBatch(BatchWithAdditions(settings.script.postInstallBatch, PostInstallationBatch),
             flags & format::product_flag::PostInstallBatchHidden,
             settings.productFlags2 & format::product_flag2::AnnouncePostInstallBatch
                 ? "Post-Installation Batch"
                 : nullptr);
    RequestNotification(InstallationNotificationAddress(), settings.version);
    RefreshDesktop();
    CloseInstallationRestorePoint();

    HoldStatus(settings.script.statusMinimumMs);
    CloseProgress();
    const String& command = Startup().launchOnExit;
    // The line has to be logged before FinishLog. It records the command that was requested, not
    // that it ran: when a restart follows, the launch is skipped.
    if (!command.IsEmpty()) {
        String line;
        line.Format("Launch on exit: %s\r\n", AnsiOfWide(command).Data());
        LogText(line.Data());
    }
    const SummaryChoices choices = FinishLog(sequence.previousInstallationFound, true, ShowSummary);
    const bool restartWanted = RestartDecided();
    RunBatch(BatchWithAdditions(settings.script.installExitBatch, InstallationExitBatch),
             flags & format::product_flag::ExitBatchHidden, nullptr);

    RemoveEmptyInstallationFolders();
    // The folders above are removed while the 64-bit view still applies, and the launch below
    // already runs with redirection restored.
    RestoreRedirection();

    if (restartWanted) {
        RestartAfterInstallation();
    } else {
        // This must come after the empty folders are removed, since Windows does not remove a
        // directory that is a process's current one.
        SetCurrentDirectoryW(sequence.installDir);
        LaunchOnExit(command);
        PerformSummaryChoices(choices);
    }
    EndInstallation();
}
