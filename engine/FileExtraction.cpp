#include "engine/FileExtraction.h"

#include "components/FontRegistration.h"
#include "engine/FileInstaller.h"
#include "engine/StatusTime.h"
#include "format/ProductFlags.h"
#include "session/Archive.h"
#include "session/InstallSettings.h"
#include "session/InstallationLists.h"
#include "ui/StatusLine.h"
#include "uninstall/InstallationDeletions.h"
#include "uninstall/PendingOperations.h"

namespace {

constexpr int kInstallingStatus = 54;
constexpr int kCheckingStatus = 62;

}  // namespace

void ExtractFiles()
{
    const InstallSettings& settings = Installation();
    SetupArchive& archive = Archive();
    WaitMinimumStatusTime();
    SetStatus(kCheckingStatus);
    archive.OpenDataArea(settings.script.dataAreaInFile != 0,
                         (settings.script.productFlags & format::product_flag::CompressedDataBlocks) != 0);
    WaitMinimumStatusTime();
    SetStatus(kInstallingStatus);
    RunConditionalDeletions();
    // Long records stream their content into the file, unless every file
    // is read back against its content.
    const bool wholeRecords = (settings.script.productFlags & format::product_flag::VerifyWrittenFiles) != 0;
    const int fileCount = archive.Header().fileCount;
    format::FileRecordFields record;
    format::RecordContent content;
    for (int index = 0; index < fileCount; ++index) {
        archive.NextFileRecord(record, content, wholeRecords);
        InstallFileRecord(record, content);
    }
    archive.FinishDataArea();
    SetStatus(kInstallingStatus);
    BroadcastFontChange();
    CleanPendingOperations(InstallationLists().installedFiles, true);
}
