// Wildcard enumeration of files and folders.
#pragma once

#include <cstdint>

#include "core/String.h"

struct _FILETIME;

// A time stamp of a found file, in UTC.
struct FileTimeStamp {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    static FileTimeStamp FromFileTime(const _FILETIME& time);
    // "%d/%02d/%02d %02d:%02d:%02d": year, month, day, hour, minute, second.
    String Text() const;
};

struct FileInfo {
    String name;  // UTF-16, the name inside its folder
    unsigned long attributes = 0;
    std::int64_t size = 0;
    FileTimeStamp created;
    FileTimeStamp accessed;
    FileTimeStamp written;

    bool IsFolder() const;
};

enum class FindAnswer { Keep, Skip, Stop };

// Decides about every match; may act on it too (DeleteTree deletes there).
class FindFilter {
public:
    virtual FindAnswer Check(const FileInfo& info) = 0;

protected:
    ~FindFilter() = default;
};

// Receives the matches the filter keeps.
class FileInfoSink {
public:
    virtual void AddFile(const FileInfo& info) = 0;

protected:
    ~FileInfoSink() = default;
};

// Enumerates a pattern (a folder and a wildcard name, UTF-16 for the W form),
// without the . and .. entries. Returns the number of matches kept, 0 when
// nothing matches, -1 when the search could not be made (the system's last
// error) or the filter stopped it (ERROR_REQUEST_ABORTED, 1235).
int FindFiles(const String& pattern, FileInfoSink* found, FindFilter* filter = nullptr);
int FindFilesW(const String& pattern, FileInfoSink* found, FindFilter* filter = nullptr);
