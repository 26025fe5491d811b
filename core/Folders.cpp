#include "core/Folders.h"

#include "core/FileOperations.h"
#include "core/FileSearch.h"
#include "core/Paths.h"
#include "core/ProtectedFolders.h"
#include "core/Win32.h"
#include "core/WindowMessages.h"

namespace {

constexpr DWORD kNotEmptyRetryMs = 100;
constexpr DWORD kNotEmptyPatienceMs = 2000;

// Deletes every entry of one folder as the enumeration finds it.
class TreeDeleter final : public FindFilter {
public:
    TreeDeleter(const String& folder, int flags) : folder_(folder), flags_(flags) {}

    FindAnswer Check(const FileInfo& info) override
    {
        String path = CombineW(folder_, info.name);
        bool deleted;
        if (!info.IsFolder()) {
            deleted = DeleteFileW(path, flags_);
            if (flags_ & DeleteTreePumpMessages)
                ProcessPendingMessages();
        } else {
            deleted = DeleteTreeW(path, flags_);
        }
        if (!deleted)
            Remember(GetLastError());
        return FindAnswer::Skip;
    }

    void Remember(DWORD error)
    {
        if (firstError_ == ERROR_SUCCESS)
            firstError_ = error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
    }

    DWORD FirstError() const { return firstError_; }

private:
    const String& folder_;
    int flags_;
    DWORD firstError_ = ERROR_SUCCESS;
};

// Removes the emptied folder, waiting a little while something (a virus
// scanner, the shell) still holds an entry that is being deleted.
bool RemoveEmptiedFolder(const String& path, int flags)
{
    for (DWORD waited = 0;; waited += kNotEmptyRetryMs) {
        if (::RemoveDirectoryW(path.DataW()))
            return true;
        DWORD error = GetLastError();
        if (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND)
            return true;
        if (error != ERROR_DIR_NOT_EMPTY || waited >= kNotEmptyPatienceMs)
            return false;
        Sleep(kNotEmptyRetryMs);
        if (flags & DeleteTreePumpMessages)
            ProcessPendingMessages();
    }
}

// A junction or folder link: removed as a link, never walked into.
bool IsLink(const String& path)
{
    const DWORD attributes = GetFileAttributesW(path.DataW());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Collects whether a folder holds anything besides the shell's own files.
class ShellFilesOnly final : public FindFilter {
public:
    FindAnswer Check(const FileInfo& info) override
    {
        if (info.IsFolder() ||
            !(info.name.EqualsNoCaseW(L"thumbs.db") || info.name.EqualsNoCaseW(L"desktop.ini"))) {
            others_ = true;
            return FindAnswer::Stop;
        }
        return FindAnswer::Skip;
    }

    bool Others() const { return others_; }

private:
    bool others_ = false;
};

// A folder holding nothing but "thumbs.db" and "desktop.ini" counts as
// empty: it loses them. Any other entry keeps both.
void DeleteLoneShellFiles(const String& folder)
{
    ShellFilesOnly check;
    FindFilesW(CombineW(folder, String(L"*")), nullptr, &check);
    if (check.Others())
        return;
    DeleteFileW(CombineW(folder, String(L"thumbs.db")), DeleteMissingIsSuccess);
    DeleteFileW(CombineW(folder, String(L"desktop.ini")), DeleteMissingIsSuccess);
}

}  // namespace

bool CreateDirectoryTree(const String& path)
{
    return CreateDirectoryTreeW(WidePath(path));
}

bool CreateDirectoryTreeW(const String& path)
{
    if (path.IsEmpty()) {
        SetLastError(ERROR_DIRECTORY);
        return false;
    }
    if (DirectoryExistsW(path))
        return true;
    String parent = DirectoryPartW(path);
    if (parent.LengthW() >= 3 && !SamePathW(parent, path) && !DirectoryExistsW(parent))
        CreateDirectoryTreeW(parent);
    ::CreateDirectoryW(path.DataW(), nullptr);
    DWORD error = GetLastError();
    bool exists = DirectoryExistsW(path);
    SetLastError(error);
    return exists;
}

bool RemoveDirectory(const String& path, int flags)
{
    return RemoveDirectoryW(WidePath(path), flags);
}

bool RemoveDirectoryW(const String& path, int flags)
{
    if (path.LengthW() <= 3) {
        SetLastError(ERROR_BAD_PATHNAME);
        return false;
    }
    String folder = path;
    StripTrailingSeparatorW(folder);
    if (!(flags & RemoveKeepShellFiles))
        DeleteLoneShellFiles(folder);
    if (::RemoveDirectoryW(folder.DataW()))
        return true;
    DWORD error = GetLastError();
    SetLastError(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error);
    return false;
}

bool DeleteTree(const String& path, int flags)
{
    return DeleteTreeW(WidePath(path), flags);
}

bool DeleteTreeW(const String& given, int flags)
{
    // Every check and every step works on the one normalised path, so that
    // no spelling of a root or a protected folder slips past and no child
    // inherits a prefix that the checks would not see.
    const String path = TreeDeletionPath(given);
    if (path.IsEmpty())
        return false;
    if (IsProtectedFolder(path)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (IsLink(path))
        return RemoveEmptiedFolder(path, flags);
    TreeDeleter deleter(path, flags);
    if (FindFilesW(CombineW(path, String(L"*.*")), nullptr, &deleter) < 0) {
        DWORD error = GetLastError();
        if (error != ERROR_PATH_NOT_FOUND)
            deleter.Remember(error);
    }
    if (!RemoveEmptiedFolder(path, flags))
        deleter.Remember(GetLastError());
    if (deleter.FirstError() != ERROR_SUCCESS) {
        SetLastError(deleter.FirstError());
        return false;
    }
    return true;
}
