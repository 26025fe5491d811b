#include "engine/Preparation.h"

#include "core/Drives.h"
#include "core/FileErrors.h"
#include "core/Folders.h"
#include "core/Paths.h"
#include "core/Win32.h"
#include "engine/EstimatedSize.h"
#include "engine/InstallLog.h"
#include "engine/InstallSettings.h"
#include "engine/ScriptText.h"
#include "engine/SequenceBatches.h"
#include "engine/SequenceState.h"
#include "engine/Variables.h"
#include "integration/BatchRunner.h"
#include "ui/StatusLine.h"

namespace {

constexpr std::uint64_t kKeepsUninstallRecord = 1ull << 2;
constexpr std::uint64_t kPreBatchHidden = 1ull << 23;
constexpr std::uint64_t kNoRecordOnRemovableMedia = 1ull << 56;
constexpr std::uint64_t kUpgradeBatchHidden = 1ull << 60;
constexpr std::uint64_t kReinstallBatchHidden = 1ull << 61;

constexpr std::uint32_t kReinstallOnlySameVersion = 1u << 0;  // ProductFlags2
constexpr std::uint32_t kAnnouncePreBatch = 1u << 6;
constexpr std::uint32_t kAnnounceUpgradeBatch = 1u << 8;
constexpr std::uint32_t kAnnounceReinstallBatch = 1u << 9;

constexpr int kPreparedStatus = 8;

constexpr unsigned char kSharedInAllUsersData = 1;
constexpr unsigned char kSharedInCommonFiles32 = 2;
constexpr unsigned char kSixtyFourBitProduct = 1;

void CreateFolderOrLog(const String& folder, const char* what)
{
    if (CreateDirectoryTreeW(folder))
        return;
    const String error = SystemErrorText(GetLastError());
    String line;
    line.AppendAll("Failed to create ", what, " \"", AnsiOfWide(folder).Data(), "\": ", error.Data(), "\r\n",
                   nullptr);
    LogText(line.Data());
}

bool IsRemovableMedia(const String& directory)
{
    switch (DriveTypeW(directory)) {
    case DRIVE_REMOVABLE:
    case DRIVE_CDROM:
    case DRIVE_RAMDISK:
        return true;
    default:
        return false;
    }
}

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

String SharedFolder()
{
    const InstallSettings& settings = Installation();
    const SequenceState& sequence = Sequence();
    if (sequence.removableInstallDrive && !settings.script.removableSharedPath.empty())
        return CombineW(sequence.installDir, WideOfMarked(settings.script.removableSharedPath));
    if (settings.sharedPathW.IsEmpty() || IsAbsolutePathW(settings.sharedPathW))
        return settings.sharedPathW;
    return CombineW(SharedFolderBase(), settings.sharedPathW);
}

void CreateInstallationFolders()
{
    const InstallSettings& settings = Installation();
    SequenceState& sequence = Sequence();
    sequence.uninstallDir = CombineW(sequence.installDir, WideOfMarked(settings.script.uninstallSubdir));
    if (!settings.script.uninstallSubdir.empty())
        CreateFolderOrLog(sequence.uninstallDir, "uninstall data folder");
    if (!(settings.script.productFlags & kKeepsUninstallRecord))
        return;
    sequence.sharedDir = SharedFolder();
    if (!sequence.sharedDir.IsEmpty())
        CreateFolderOrLog(sequence.sharedDir, "shared folder");
}

void RunBatchesBeforeFiles()
{
    const InstallSettings& settings = Installation();
    const SequenceState& sequence = Sequence();
    const std::uint64_t flags = settings.script.productFlags;
    const std::uint32_t flags2 = settings.productFlags2;
    RunBatch(BatchWithAdditions(settings.script.preInstallBatch, PreInstallationBatch),
             flags & kPreBatchHidden, flags2 & kAnnouncePreBatch ? "Pre-Installation Batch" : nullptr);
    if (sequence.upgrade)
        RunBatch(Narrow(settings.script.upgradeBatch), flags & kUpgradeBatchHidden,
                 flags2 & kAnnounceUpgradeBatch ? "Upgrade Batch" : nullptr);
    if (sequence.previousInstallationFound && (sequence.sameVersion || !(flags2 & kReinstallOnlySameVersion)))
        RunBatch(Narrow(settings.script.reinstallBatch), flags & kReinstallBatchHidden,
                 flags2 & kAnnounceReinstallBatch ? "Reinstall Batch" : nullptr);
}

}  // namespace

void PrepareInstallation()
{
    InstallSettings& settings = Installation();
    SequenceState& sequence = Sequence();
    OpenTemporaryLog();
    sequence.removableInstallDrive = IsRemovableMedia(sequence.installDir);
    CreateInstallationFolders();
    if (!sequence.estimatedSizeKnown) {
        sequence.estimatedSize = EstimatedInstallationSize(sequence.installDir.DataW());
        sequence.estimatedSizeKnown = true;
    }
    if (sequence.removableInstallDrive && (settings.script.productFlags & kNoRecordOnRemovableMedia))
        settings.script.productFlags &= ~kKeepsUninstallRecord;
    RunBatchesBeforeFiles();
    SetStatus(kPreparedStatus);
}
