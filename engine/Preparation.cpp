/*
 * Carries the installation from the chosen directory to the point where files can be copied.
 * PrepareInstallation shows the progress page, opens the log and the restore point, creates the
 * folders, estimates the size and runs the early batches. It needs installDir in the sequence
 * state and adds the uninstall and shared folders, the drive kind and the size. A folder that
 * cannot be created is logged and does not stop the run.
 */
#include "engine/Preparation.h"

#include "core/FileErrors.h"
#include "core/Folders.h"
#include "core/Paths.h"
#include "core/Win32.h"
#include "engine/RestorePointSteps.h"
#include "engine/SequenceBatches.h"
#include "engine/StartedCancellation.h"
#include "format/ProductFlags.h"
#include "integration/BatchRunner.h"
#include "integration/FolderRights.h"
#include "integration/RemovableMedia.h"
#include "session/EstimatedSize.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "session/Variables.h"
#include "ui/ProgressBar.h"
#include "ui/ProgressPage.h"
#include "ui/StatusLine.h"

namespace {

constexpr int kPreparedStatus = 8;
constexpr int kRestorePointDoneProgress = 1;
constexpr int kPreparedProgress = 2;

constexpr unsigned char kSharedInAllUsersData = 1;
constexpr unsigned char kSharedInCommonFiles32 = 2;
constexpr unsigned char kSixtyFourBitProduct = 1;

void CreateFolderOrLog(const String& folder, const char* what)
{
    if (CreateDirectoryTreeW(folder))
        return;
    // The error code is read before anything else, because a later call could overwrite it.
    const String error = SystemErrorText(GetLastError());
    String line;
    line.AppendAll("Failed to create ", what, " \"", AnsiOfWide(folder).Data(), "\": ", error.Data(), "\r\n",
                   nullptr);
    LogText(line.Data());
}

// Gives the folder under which a relative shared path is placed. Script values other than 1 and 2
// fall to the default, where the product's bitness selects the common files folder.
String SharedFolderBase()
{
    const InstallSettings& settings = Installation();
    switch (settings.script.sharedFolderBase) {
    case kSharedInAllUsersData:
        return VariableValue(L"AppDataAllDir");
    case kSharedInCommonFiles32:
        return CommonFilesFolder(1);
    default:
        return CommonFilesFolder(settings.script.bitness == kSixtyFourBitProduct ? 2 : 3);
    }
}

// A removable drive with its own shared path comes first and keeps the shared files inside the
// installation directory. Otherwise an absolute path is used as it stands and a relative one is
// joined to the base: "Parts\Common" with base value 1 ends up under the AppDataAllDir folder.
// Relies on removableInstallDrive being set already.
String SharedFolder()
{
    const InstallSettings& settings = Installation();
    const SequenceState& sequence = Sequence();
    if (sequence.removableInstallDrive && !settings.script.removableSharedPath.empty())
        return CombineW(sequence.installDir, WideOfMarked(settings.script.removableSharedPath));
    // An empty path is returned as empty, which the caller takes to mean that there is no shared
    // folder to create.
    if (settings.sharedPathW.IsEmpty() || IsAbsolutePathW(settings.sharedPathW))
        return settings.sharedPathW;
    return CombineW(SharedFolderBase(), settings.sharedPathW);
}

void CreateInstallationFolders()
{
    const InstallSettings& settings = Installation();
    SequenceState& sequence = Sequence();
    const std::uint64_t flags = settings.script.productFlags;
    sequence.uninstallDir = CombineW(sequence.installDir, WideOfMarked(settings.script.uninstallSubdir));
    if (flags & format::product_flag::GrantDirectoryRights)
        GrantFolderRights(sequence.installDir);
    if (!settings.script.uninstallSubdir.empty())
        CreateFolderOrLog(sequence.uninstallDir, "uninstall data folder");
    // The shared files' folder is needed by every product that has any, with
    // or without an uninstall record; only its creation here (and the
    // counting of the shared files) belongs to the record.
    sequence.sharedDir = SharedFolder();
    if (!(flags & format::product_flag::KeepsUninstallRecord) || sequence.sharedDir.IsEmpty())
        return;
    CreateFolderOrLog(sequence.sharedDir, "shared folder");
    // The shared folder needs both flags; GrantDirectoryRights alone covers just the installation
    // directory.
    if ((flags & format::product_flag::GrantDirectoryRights) &&
        (flags & format::product_flag::GrantSharedFolderRights))
        GrantFolderRights(sequence.sharedDir);
}

// Runs up to three batches in a fixed order. Each has one flag for running hidden and another for
// being announced; a null title stands for no announcement. Only the pre-installation batch takes
// lines added on the command line.
void RunBatchesBeforeFiles()
{
    const InstallSettings& settings = Installation();
    const SequenceState& sequence = Sequence();
    const std::uint64_t flags = settings.script.productFlags;
    const std::uint32_t flags2 = settings.productFlags2;
    RunBatch(BatchWithAdditions(settings.script.preInstallBatch, PreInstallationBatch),
             flags & format::product_flag::PreInstallBatchHidden,
             flags2 & format::product_flag2::AnnouncePreInstallBatch ? "Pre-Installation Batch" : nullptr);
    if (sequence.upgrade)
        RunBatch(Narrow(settings.script.upgradeBatch), flags & format::product_flag::UpgradeBatchHidden,
                 flags2 & format::product_flag2::AnnounceUpgradeBatch ? "Upgrade Batch" : nullptr);
    // This test is separate from the upgrade test, so both batches run when both conditions hold.
    // With ReinstallOnlySameVersion set, a previous installation is not enough and sameVersion
    // must be true as well.
    if (sequence.previousInstallationFound &&
        (sequence.sameVersion || !(flags2 & format::product_flag2::ReinstallOnlySameVersion)))
        RunBatch(Narrow(settings.script.reinstallBatch), flags & format::product_flag::ReinstallBatchHidden,
                 flags2 & format::product_flag2::AnnounceReinstallBatch ? "Reinstall Batch" : nullptr);
}

}  // namespace

void PrepareInstallation()
{
    InstallSettings& settings = Installation();
    SequenceState& sequence = Sequence();
    // From here on Cancel goes to CancelStartedInstallation, which takes back files and folders
    // before it ends the run.
    ShowProgress(ProgressRun::Installation, CancelStartedInstallation);
    // Opened before the restore point and the folders, since both of those steps write log lines.
    OpenTemporaryLog();
    OpenInstallationRestorePoint();
    SetProgress(kRestorePointDoneProgress);
    // Must come before the folders are created, because SharedFolder reads this value.
    sequence.removableInstallDrive = OnRemovableMediaW(sequence.installDir);
    CreateInstallationFolders();
    // A size that is already known is kept and not estimated again.
    if (!sequence.estimatedSizeKnown) {
        sequence.estimatedSize = EstimatedInstallationSize(sequence.installDir.DataW());
        sequence.estimatedSizeKnown = true;
    }
    // Changes the setting itself, so code that tests the flag later in the run treats the product
    // as having no uninstall record. The folders above were created while the flag was still set,
    // so a shared folder is created on removable media too.
    if (sequence.removableInstallDrive &&
        (settings.script.productFlags & format::product_flag::NoRecordOnRemovableMedia))
        settings.script.productFlags &= ~format::product_flag::KeepsUninstallRecord;
    RunBatchesBeforeFiles();
    SetStatus(kPreparedStatus);
    SetProgress(kPreparedProgress);
}
