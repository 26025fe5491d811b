/*
 * Shows Install.LOG through the shell and falls back to notepad; without an installation directory
 * it does nothing.
 */
#include "core/Process.h"
#include "core/Win32.h"
#include "session/InstallLog.h"

#include <shellapi.h>

void ViewLog()
{
    const String path = InstallLogPathW();
    if (path.IsEmpty())
        return;
    HINSTANCE opened = ShellExecuteW(nullptr, L"open", path.DataW(), nullptr, nullptr, SW_SHOWNORMAL);
    // Results above 32 mean success.
    if (reinterpret_cast<INT_PTR>(opened) > 32)
        return;
    // The quotes keep a path with spaces together as one argument.
    String command(L"notepad.exe \"");
    command.AppendW(path.DataW(), path.LengthW());
    command.AppendW(L"\"");
    RunProcess(command, 0);
}
