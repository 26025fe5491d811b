#include "engine/SystemIntegration.h"

#include "components/SharedFileCounts.h"
#include "format/ProductFlags.h"
#include "integration/Associations.h"
#include "integration/DocumentCopies.h"
#include "integration/RegistryList.h"
#include "session/InstallSettings.h"
#include "session/InstallationLists.h"
#include "session/SequenceState.h"

void CountInstalledSharedFiles()
{
    if (!(Installation().script.productFlags & format::product_flag::KeepsUninstallRecord))
        return;
    FileInstallationLists& lists = InstallationLists();
    lists.countedSharedFiles = CountSharedFiles(lists.sharedFiles, Sequence().previousSharedFiles);
}

void IntegrateWithSystem()
{
    const bool removable = Sequence().removableInstallDrive;
    CopyDocuments();
    ApplyRegistryList(removable);
    RegisterAssociations(removable);
}
