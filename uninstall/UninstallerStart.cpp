#include "uninstall/UninstallerStart.h"

#include "uninstall/UninstallProcedure.h"

bool RunUninstaller(const StartupSettings& settings, RecordedProduct& product)
{
    UninstallRequest request;
    String::MultiToWide(settings.uninstallProduct.Data(), settings.uninstallProduct.Length(),
                        request.uninstallName);
    request.silent = settings.automaticMode;
    request.runAfter = settings.launchOnExit;
    return Uninstall(request, product);
}
