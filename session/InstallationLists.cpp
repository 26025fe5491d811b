#include "session/InstallationLists.h"

FileInstallationLists& InstallationLists()
{
    static FileInstallationLists lists;
    return lists;
}

void ClearInstallationLists()
{
    FileInstallationLists& lists = InstallationLists();
    lists.sharedFiles.Clear();
    lists.countedSharedFiles.Free();
    lists.comServers.Clear();
    lists.typeLibraries.Clear();
    lists.drivers.Clear();
    lists.shortcuts.Clear();
    lists.productFonts.Free();
    lists.installedFiles.Clear();
}
