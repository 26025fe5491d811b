#include "core/ProtectedFolders.h"

#include "core/Paths.h"
#include "core/Win32.h"

#include <shlobj.h>

namespace {

// The full, long form without a trailing separator.
String ComparableForm(const String& path)
{
    String comparable = LongPathNameW(FullPathNameW(path));
    StripTrailingSeparatorW(comparable);
    return comparable;
}

String FromBuffer(const wchar_t* buffer, UINT units)
{
    String folder;
    if (units > 0 && units < MAX_PATH)
        folder.AssignW(buffer, static_cast<int>(units));
    return folder;
}

String ShellFolder(int csidl)
{
    wchar_t buffer[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer)))
        return String();
    return FromBuffer(buffer, static_cast<UINT>(lstrlenW(buffer)));
}

String EnvironmentFolder(const wchar_t* name)
{
    wchar_t buffer[MAX_PATH];
    return FromBuffer(buffer, GetEnvironmentVariableW(name, buffer, MAX_PATH));
}

}  // namespace

bool IsProtectedFolder(const String& path)
{
    wchar_t buffer[MAX_PATH];
    const String protectedFolders[] = {
        FromBuffer(buffer, GetWindowsDirectoryW(buffer, MAX_PATH)),
        FromBuffer(buffer, GetSystemDirectoryW(buffer, MAX_PATH)),
        ShellFolder(CSIDL_PROGRAM_FILES),
        ShellFolder(CSIDL_PROGRAM_FILES_COMMON),
        ShellFolder(CSIDL_PROFILE),
        // The 64-bit twins, which a 32-bit process on 64-bit Windows does
        // not get from the shell.
        EnvironmentFolder(L"ProgramW6432"),
        EnvironmentFolder(L"CommonProgramW6432"),
    };
    String candidate = ComparableForm(path);
    for (const String& folder : protectedFolders) {
        if (!folder.IsEmpty() && SamePathW(candidate, ComparableForm(folder)))
            return true;
    }
    return false;
}
