/*
 * Runs the file phase in a fixed order: it opens the archive's data area, carries out the
 * conditional deletions, then fetches the records one by one and passes each with its content to
 * InstallFileRecord. Those calls fill the shared installation lists, and the closing clean-up
 * works from the list of installed files. Progress and status are set between the steps.
 */
#include "engine/FileExtraction.h"

#include "components/FontRegistration.h"
#include "engine/FileInstaller.h"
#include "format/ProductFlags.h"
#include "session/Archive.h"
#include "session/InstallSettings.h"
#include "session/InstallationLists.h"
#include "ui/ProgressBar.h"
#include "ui/StatusLine.h"
#include "uninstall/InstallationDeletions.h"
#include "uninstall/PendingOperations.h"

namespace {

constexpr int kInstallingStatus = 54;
constexpr int kCheckingStatus = 62;
constexpr int kReadingBlockStatus = 29;

constexpr int kCheckingProgress = 21;
constexpr int kCheckedProgress = 26;
constexpr int kDeletionsDoneProgress = 27;
constexpr int kFilesDoneProgress = 91;
constexpr int kCleanedUpProgress = 92;

}  // namespace

void ExtractFiles()
{
    const InstallSettings& settings = Installation();
    SetupArchive& archive = Archive();
    HoldStatus(settings.script.statusMinimumMs);
    SetStatus(kCheckingStatus);
    SetProgress(kCheckingProgress);
    archive.OpenDataArea(settings.script.dataAreaInFile != 0,
                         (settings.script.productFlags & format::product_flag::CompressedDataBlocks) != 0);
    HoldStatus(settings.script.statusMinimumMs);
    SetStatus(kInstallingStatus);
    SetProgress(kCheckedProgress);
    RunConditionalDeletions();
    SetProgress(kDeletionsDoneProgress);
    // Long records stream their content into the file, unless every file
    // is read back against its content.
    const bool wholeRecords = (settings.script.productFlags & format::product_flag::VerifyWrittenFiles) != 0;
    const int fileCount = archive.Header().fileCount;
    format::FileRecordFields record;
    format::RecordContent content;
    for (int index = 0; index < fileCount; ++index) {
        // Asked before the record is fetched, so that the status text is already up while
        // NextFileRecord works.
        if (archive.NextRecordNeedsBlock())
            SetStatus(kReadingBlockStatus);
        archive.NextFileRecord(record, content, wholeRecords);
        InstallFileRecord(record, content, index, fileCount);
    }
    archive.FinishDataArea();
    SetProgress(kFilesDoneProgress);
    // The loop may have left the block text or a file path on the status line; the general text
    // replaces it.
    SetStatus(kInstallingStatus);
    BroadcastFontChange();
    // Has to follow the loop, because the list is complete only once the last record has been
    // handled.
    CleanPendingOperations(InstallationLists().installedFiles, true);
    SetProgress(kCleanedUpProgress);
}
