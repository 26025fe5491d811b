#include "engine/FileExtraction.h"

#include "engine/Archive.h"
#include "engine/FileInstaller.h"
#include "engine/FileKinds.h"
#include "engine/InstallSettings.h"
#include "engine/InstallationLists.h"
#include "engine/StatusTime.h"
#include "uninstall/InstallationDeletions.h"
#include "ui/StatusLine.h"
#include "uninstall/PendingOperations.h"

namespace {

constexpr std::uint64_t kCompressedDataArea = 1ull << 5;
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
                         (settings.script.productFlags & kCompressedDataArea) != 0);
    WaitMinimumStatusTime();
    SetStatus(kInstallingStatus);
    RunConditionalDeletions();
    // Long records stream their content into the file, unless every file
    // is read back against its content.
    const bool wholeRecords = (settings.script.productFlags & file_product_flag::VerifyWrittenFiles) != 0;
    const int fileCount = archive.Header().fileCount;
    format::FileRecordFields record;
    format::RecordContent content;
    for (int index = 0; index < fileCount; ++index) {
        archive.NextFileRecord(record, content, wholeRecords);
        InstallFileRecord(record, content);
    }
    archive.FinishDataArea();
    SetStatus(kInstallingStatus);
    CleanPendingOperations(InstallationLists().installedFiles, true);
}
