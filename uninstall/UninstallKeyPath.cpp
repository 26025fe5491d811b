#include "uninstall/UninstallKeyPath.h"

String UninstallKeyPath(const String& uninstallName)
{
    String path(L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
    path.Append(uninstallName);
    return path;
}
