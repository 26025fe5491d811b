/*
 * Finds the running executable's path by growing a buffer until it fits, and cuts the program
 * token from a command line.
 */
#include "core/ProgramPath.h"

#include "core/Win32.h"

String ProgramPath()
{
    String path;
    for (DWORD size = MAX_PATH;; size *= 2) {
        path.SetLengthW(static_cast<int>(size));
        const DWORD length = GetModuleFileNameW(nullptr, path.PtrAtW(0), size);
        if (length == 0) {
            path.Free();
            return path;
        }
        // A length equal to size means the path was truncated, so the loop retries with 520, then
        // 1040 characters.
        if (length < size) {
            path.SetLengthW(static_cast<int>(length));
            return path;
        }
    }
}

String ProgramFileName()
{
    const String path = ProgramPath();
    return path.MidW(path.FindLastCharW(L'\\') + 1);
}

String CommandLineProgram(const String& commandLine)
{
    if (commandLine.AtW(0) == L'"') {
        const int closing = commandLine.FindCharW(L'"', 1);
        // Without a closing quote the whole line counts as the program.
        return commandLine.LeftW(closing < 0 ? kWholeText : closing + 1);
    }
    const int blank = commandLine.FindAnyOfW(L" \t");
    return commandLine.LeftW(blank < 0 ? kWholeText : blank);
}
