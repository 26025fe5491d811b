/*
 * Asks Windows for its own folder and for the temporary folder, each in narrow and wide
 * characters. Two templates hold the logic, and the public functions pass in the matching system
 * call. The buffer is turned into a String by byte count. A failed call leaves an empty Windows
 * folder, whereas the temporary folder falls back to a fixed path.
 */
#include "core/SystemFolders.h"

#include "core/Win32.h"

namespace {

// The Windows folder through the narrow or the wide call.
template <class Char, class Query>
String WindowsFolderOf(Query query)
{
    Char buffer[MAX_PATH + 1];
    const UINT length = query(buffer, MAX_PATH + 1);
    String folder;
    // The call returns the length without the terminator, 0 on failure, or the size needed when
    // the buffer is too small. A value above MAX_PATH therefore means the buffer holds no path.
    if (length <= MAX_PATH)
        folder.Assign(reinterpret_cast<const char*>(buffer), static_cast<int>(length * sizeof(Char)));
    return folder;
}

template <class Char, class Query>
String TempFolderOf(Query query, bool (String::*stripSuffixChar)(Char), const Char* fallback)
{
    Char buffer[MAX_PATH + 2];
    const DWORD length = query(MAX_PATH + 2, buffer);
    String folder;
    if (length <= MAX_PATH + 1)
        folder.Assign(reinterpret_cast<const char*>(buffer), static_cast<int>(length * sizeof(Char)));
    // Repeats until the method returns false, so several trailing backslashes go as well. The test
    // for emptiness follows, so a path of nothing but backslashes also gets the fallback.
    while ((folder.*stripSuffixChar)('\\')) {}
    if (folder.IsEmpty())
        folder = String(fallback);
    return folder;
}

}  // namespace

String WindowsFolder()
{
    return WindowsFolderOf<char>(GetWindowsDirectoryA);
}

String WindowsFolderW()
{
    return WindowsFolderOf<wchar_t>(GetWindowsDirectoryW);
}

String TempFolder()
{
    return TempFolderOf<char>(GetTempPathA, &String::StripSuffixChar, "c:\\temp");
}

String TempFolderW()
{
    return TempFolderOf<wchar_t>(GetTempPathW, &String::StripSuffixCharW, L"c:\\temp");
}
