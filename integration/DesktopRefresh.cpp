/*
 * Notifies the shell about one folder: DesktopAllDir when shortcutMode is 1, DesktopDir otherwise.
 */
#include "integration/DesktopRefresh.h"

#include "core/Win32.h"
#include "session/InstallSettings.h"
#include "session/Variables.h"

#include <shlobj.h>

void RefreshDesktop()
{
    const String desktop =
        VariableValue(Installation().script.shortcutMode == 1 ? L"DesktopAllDir" : L"DesktopDir");
    SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHW, desktop.DataW(), nullptr);
}
