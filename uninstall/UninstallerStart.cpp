#include "uninstall/UninstallerStart.h"

#include "session/ExitRoutine.h"
#include "uninstall/SelfRemoval.h"
#include "uninstall/UninstallProcedure.h"

void RunUninstaller(const StartupSettings& settings)
{
    UninstallRequest request;
    request.uninstallName = settings.uninstallProductW;
    request.silent = settings.automaticMode;
    request.runAfter = settings.launchOnExit;
    RecordedProduct product;
    if (Uninstall(request, product))
        StartSelfRemoval(product.installLocation, product.uninstallSubdir);
    ExitEngine(0);
}
