#include "core/ProtectedFolders.h"

#include "core/Paths.h"
#include "core/Win32.h"

#include <shlobj.h>

namespace {

// "\\?\" and "\\.\" ask the system to take the rest as it stands; the rest
// is the path that the checks must see.
String WithoutDevicePrefix(const String& path)
{
    String plain = path;
    plain.ReplaceAllW(L"/", L"\\");
    if (plain.StartsWithW(L"\\\\?\\", 4) || plain.StartsWithW(L"\\\\.\\", 4)) {
        if (String(plain.PtrAtW(4)).StartsWithW(L"UNC\\", 4, true))
            plain.EraseW(2, 6);
        else
            plain.EraseW(0, 4);
    }
    return plain;
}

// "X:\" or "\\server\share": the part of an absolute path that cannot be removed.
bool IsRoot(const String& path)
{
    if (path.LengthW() >= 2 && path.AtW(1) == L':')
        return path.LengthW() <= 3;
    int parts = 0;
    for (int i = 2; i < path.LengthW(); ++i)
        if (path.AtW(i) == L'\\' && path.AtW(i - 1) != L'\\')
            ++parts;
    return parts < 2;
}

void StripTrailingSeparators(String& path)
{
    while (path.LengthW() > 0 && path.AtW(path.LengthW() - 1) == L'\\')
        path.EraseBackW(1);
}

// The full, long form without a trailing separator.
String ComparableForm(const String& path)
{
    String comparable = LongPathNameW(FullPathNameW(WithoutDevicePrefix(path)));
    StripTrailingSeparators(comparable);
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

String TreeDeletionPath(const String& path)
{
    const String plain = WithoutDevicePrefix(path);
    if (!IsAbsolutePathW(plain)) {
        SetLastError(ERROR_BAD_PATHNAME);
        return String();
    }
    String full = FullPathNameW(plain);
    StripTrailingSeparators(full);
    if (IsRoot(full)) {
        SetLastError(ERROR_BAD_PATHNAME);
        return String();
    }
    return full;
}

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
