/*
 * Keeps the one process-wide set of lists, created on first use, and clears lists in place, so
 * references already handed out stay valid.
 */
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
    lists.comServers.Clear();
    lists.typeLibraries.Clear();
    lists.drivers.Clear();
    lists.shortcuts.Clear();
    lists.productFonts.Free();
    lists.fontsChanged = false;
    lists.packageLines.Clear();
    lists.driverLines.Clear();
    lists.registryLines.Clear();
    lists.installedFiles.Clear();
}
