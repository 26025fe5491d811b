/*
 * Takes back a begun installation, files before folders because a folder that still holds them is
 * not empty, and calls CancelInstallation last because it does not return.
 */
#include "engine/StartedCancellation.h"

#include "core/FileOperations.h"
#include "engine/Completion.h"
#include "engine/SequenceMessages.h"
#include "session/InstallationLists.h"
#include "session/SequenceState.h"
#include "session/UninstallList.h"
#include "uninstall/FolderRemoval.h"

void CancelStartedInstallation()
{
    for (const auto& installed : InstallationLists().installedFiles)
        if (installed.value)
            DeleteFileW(installed.key);
    Array<String> folders = RecordedFolders();
    RemoveRecordedFolders(folders, Sequence().installDir, nullptr);
    RemoveEmptyInstallationFolders();
    CancelInstallation();
}
