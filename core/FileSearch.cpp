/*
 * Enumerates the entries matching a wildcard pattern. FindFilesW builds a FileInfo for each one
 * and shows it to the filter, whose answer decides whether the sink receives it, it is passed over
 * or the search ends. Because the filter runs inside the loop, it may do the work itself and leave
 * the sink null.
 */
#include "core/FileSearch.h"

#include "core/Paths.h"
#include "core/Win32.h"

// A time that cannot be converted leaves every field at 0.
FileTimeStamp FileTimeStamp::FromFileTime(const FILETIME& time)
{
    FileTimeStamp stamp;
    SYSTEMTIME parts;
    if (FileTimeToSystemTime(&time, &parts)) {
        stamp.year = parts.wYear;
        stamp.month = parts.wMonth;
        stamp.day = parts.wDay;
        stamp.hour = parts.wHour;
        stamp.minute = parts.wMinute;
        stamp.second = parts.wSecond;
    }
    return stamp;
}

String FileTimeStamp::Text() const
{
    return String::Formatted("%d/%02d/%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
}

bool FileInfo::IsFolder() const
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int FindFiles(const String& pattern, FileInfoSink* found, FindFilter* filter)
{
    return FindFilesW(WidePath(pattern), found, filter);
}

int FindFilesW(const String& pattern, FileInfoSink* found, FindFilter* filter)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(pattern.DataW(), &data);
    if (search == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // A missing folder is a different error, ERROR_PATH_NOT_FOUND, and gives -1.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ? 0 : -1;
    }
    int kept = 0;
    bool stopped = false;
    do {
        const wchar_t* name = data.cFileName;
        // Only the exact names are left out; ".git" passes. The continue still runs FindNextFileW
        // in the loop condition.
        if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0)))
            continue;
        FileInfo info;
        info.name.AssignW(name);
        info.attributes = data.dwFileAttributes;
        info.size = (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        info.created = FileTimeStamp::FromFileTime(data.ftCreationTime);
        info.accessed = FileTimeStamp::FromFileTime(data.ftLastAccessTime);
        info.written = FileTimeStamp::FromFileTime(data.ftLastWriteTime);
        FindAnswer answer = filter != nullptr ? filter->Check(info) : FindAnswer::Keep;
        if (answer == FindAnswer::Stop) {
            stopped = true;
            break;
        }
        if (answer == FindAnswer::Keep) {
            ++kept;
            if (found != nullptr)
                found->AddFile(info);
        }
    } while (FindNextFileW(search, &data));
    FindClose(search);
    if (stopped) {
        // Set after FindClose, which could change the code; callers tell a stop from a failed
        // search by it.
        SetLastError(ERROR_REQUEST_ABORTED);
        return -1;
    }
    return kept;
}
