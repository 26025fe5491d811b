/*
 * Finds the command interpreter, preferring the environment's own setting to a path built from the
 * Windows version.
 */
#include "integration/CommandInterpreter.h"

#include "core/Environment.h"
#include "core/OsVersion.h"
#include "core/Paths.h"
#include "core/SystemFolders.h"
#include "session/Variables.h"

String CommandInterpreterPath()
{
    String path;
    // Windows leaves an undefined variable's name in the text unchanged, hence the comparison.
    if (ExpandEnvironmentW(L"%comspec%", path) && !path.IsEmpty() && !path.EqualsNoCaseW(L"%comspec%"))
        return path;
    if (OsVersion().platformId == kPlatformWindows9x)
        return CombineW(WindowsFolderW(), String(L"command.com"));
    return CombineW(VariableValue(L"SystemDir"), String(L"cmd.exe"));
}
