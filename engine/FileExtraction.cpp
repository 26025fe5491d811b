#include "engine/FileExtraction.h"

#include "engine/Archive.h"
#include "engine/FileInstaller.h"
#include "engine/InstallSettings.h"
#include "engine/InstallationLists.h"
#include "uninstall/InstallationDeletions.h"
#include "uninstall/PendingOperations.h"

namespace {

constexpr std::uint64_t kCompressedDataArea = 1ull << 5;

}  // namespace

void ExtractFiles()
{
    const InstallSettings& settings = Installation();
    SetupArchive& archive = Archive();
    archive.OpenDataArea(settings.script.dataAreaInFile != 0,
                         (settings.script.productFlags & kCompressedDataArea) != 0);
    RunConditionalDeletions();
    const int fileCount = archive.Header().fileCount;
    for (int index = 0; index < fileCount; ++index) {
        format::FileRecord record;
        archive.NextFileRecord(record);
        InstallFileRecord(record);
    }
    archive.FinishDataArea();
    CleanPendingOperations(InstallationLists().installedFiles, true);
}
