#include "uninstall/UninstallDataFolder.h"

#include "core/FileErrors.h"
#include "core/Folders.h"
#include "core/Paths.h"
#include "core/Win32.h"
#include "session/InstallLog.h"

bool CreateUninstallDataFolder(const String& uninstallDir)
{
    if (CreateDirectoryTreeW(uninstallDir))
        return true;
    const DWORD error = GetLastError();
    LogText(String::Formatted("Failed to create uninstall data folder \"%s\": %s\r\n",
                              NarrowPath(uninstallDir).Data(), SystemErrorText(error).Data())
                .Data());
    return false;
}
