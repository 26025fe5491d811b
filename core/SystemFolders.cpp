#include "core/SystemFolders.h"

#include "core/Win32.h"

String WindowsFolder()
{
    char buffer[MAX_PATH + 1];
    const UINT length = GetWindowsDirectoryA(buffer, MAX_PATH + 1);
    return length <= MAX_PATH ? String(buffer, static_cast<int>(length)) : String();
}

String WindowsFolderW()
{
    wchar_t buffer[MAX_PATH + 1];
    const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
    return length <= MAX_PATH ? String(buffer, static_cast<int>(length)) : String();
}

String TempFolder()
{
    char buffer[MAX_PATH + 2];
    const DWORD length = GetTempPathA(MAX_PATH + 2, buffer);
    String folder;
    if (length <= MAX_PATH + 1)
        folder.Assign(buffer, static_cast<int>(length));
    while (folder.StripSuffixChar('\\')) {
    }
    if (folder.IsEmpty())
        folder.Assign("c:\\temp");
    return folder;
}

String TempFolderW()
{
    wchar_t buffer[MAX_PATH + 2];
    const DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
    String folder;
    if (length <= MAX_PATH + 1)
        folder.AssignW(buffer, static_cast<int>(length));
    while (folder.StripSuffixCharW(L'\\')) {
    }
    if (folder.IsEmpty())
        folder.AssignW(L"c:\\temp");
    return folder;
}
