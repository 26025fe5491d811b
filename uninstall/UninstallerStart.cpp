/*
 * Translates the startup settings into an uninstall request and passes on the procedure's result
 * and filled product unchanged.
 */
#include "uninstall/UninstallerStart.h"

#include "uninstall/UninstallProcedure.h"

bool RunUninstaller(const StartupSettings& settings, RecordedProduct& product)
{
    UninstallRequest request;
    request.uninstallName = settings.uninstallProduct;
    request.silent = settings.automaticMode;
    request.runAfter = settings.launchOnExit;
    return Uninstall(request, product);
}
