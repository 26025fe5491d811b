/*
 * Wraps the Win32 calls for single files. The narrow forms convert their names with WidePath and
 * pass on to the W forms, which do the work. Deleting, copying and moving first test the flags
 * that refuse, then act, and explain a failure through the system's last error. A move onto
 * another existing file removes it through DeleteFileW here; deletions and moves can also be left
 * to the next restart.
 */
#include "core/FileOperations.h"

#include "core/BlockFile.h"
#include "core/FileErrors.h"
#include "core/Folders.h"
#include "core/Paths.h"
#include "core/RestartOperations.h"
#include "core/SystemFolders.h"
#include "core/Win32.h"

#include <shellapi.h>

namespace {

constexpr int kCopyAttempts = 10;
// Ten attempts have nine pauses between them, so a failing copy waits 0.9 seconds besides the time
// of the attempts.
constexpr DWORD kCopyRetryDelayMs = 100;
constexpr int kTempNameAttempts = 100;

bool IsMissingError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The shell's delete with undo: the file goes to the recycle bin, without
// questions, progress or error boxes.
bool MoveToRecycleBin(const String& wide)
{
    // FOF_ALLOWUNDO works only with a full path; a file given by a relative name would be deleted
    // for good.
    String full = FullPathNameW(wide);
    // Tested first so that a missing file leaves a system error code, which DeleteFileW looks for
    // after a failure.
    if (GetFileAttributesW(full.DataW()) == INVALID_FILE_ATTRIBUTES)
        return false;
    // The shell takes a list of names ending in an empty one.
    full.AppendCharW(L'\0');
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = full.DataW();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    int result = SHFileOperationW(&operation);
    if (result != 0) {
        SetLastError(static_cast<DWORD>(result));
        return false;
    }
    if (operation.fAnyOperationsAborted) {
        SetLastError(ERROR_CANCELLED);
        return false;
    }
    return true;
}

}  // namespace

bool FileExists(const String& path)
{
    return FileExistsW(WidePath(path));
}

// Asked of the attributes rather than by opening the file: the answer is the
// same (a file that is locked or that we may not open exists), without the
// cost of a handle.
bool FileExistsW(const String& path)
{
    if (path.IsEmpty())
        return false;
    if (GetFileAttributesW(path.DataW()) != INVALID_FILE_ATTRIBUTES)
        return true;
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
}

bool DirectoryExists(const String& path)
{
    return DirectoryExistsW(WidePath(path));
}

bool DirectoryExistsW(const String& path)
{
    if (path.IsEmpty())
        return false;
    // The folder is tested by making it current and then going back, so a plain file does not
    // pass. The old folder has to be read before the switch.
    String previous = CurrentDirectoryW();
    if (::SetCurrentDirectoryW(path.DataW())) {
        ::SetCurrentDirectoryW(previous.DataW());
        return true;
    }
    return GetLastError() == ERROR_ACCESS_DENIED;
}

unsigned long GetAttributes(const String& path)
{
    return GetAttributesW(WidePath(path));
}
unsigned long GetAttributesW(const String& path)
{
    return GetFileAttributesW(path.DataW());
}

bool SetAttributes(const String& path, unsigned long attributes)
{
    return SetAttributesW(WidePath(path), attributes);
}

bool SetAttributesW(const String& path, unsigned long attributes)
{
    return SetFileAttributesW(path.DataW(), attributes) != 0;
}

bool IsReadOnly(const String& path)
{
    return IsReadOnlyW(WidePath(path));
}

bool IsReadOnlyW(const String& path)
{
    DWORD attributes = GetFileAttributesW(path.DataW());
    // The failure value has all bits set, so without the first test a missing file would count as
    // read-only.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

std::int64_t FileSize(const String& path)
{
    return FileSizeW(WidePath(path));
}

std::int64_t FileSizeW(const String& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.DataW(), GetFileExInfoStandard, &data))
        return -1;
    // Widened before the shift, as a 32-bit value cannot be shifted by 32: high 1 and low 5 give
    // 4,294,967,301.
    return (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool DeleteFile(const String& path, int flags)
{
    return DeleteFileW(WidePath(path), flags);
}

bool DeleteFileW(const String& path, int flags)
{
    if (path.IsEmpty()) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    if ((flags & DeleteOnlyEmpty) && FileSizeW(path) > 0) {
        SetLastError(ERROR_FILE_EXISTS);
        return false;
    }
    if (!(flags & DeleteKeepReadOnly)) {
        DWORD attributes = GetFileAttributesW(path.DataW());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesW(path.DataW(), attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    if (flags & DeleteAtRestart)
        return ScheduleDeletionAtRestart(path);
    bool deleted = (flags & DeleteToRecycleBin) ? MoveToRecycleBin(path) : ::DeleteFileW(path.DataW()) != 0;
    if (deleted)
        return true;
    // Both ways of deleting leave their reason in the last error. After a failed attempt a missing
    // file is not scheduled for the restart, as there is nothing left to delete.
    DWORD error = GetLastError();
    if (IsMissingError(error)) {
        if (flags & DeleteMissingIsSuccess)
            return true;
    } else if (flags & DeleteAtRestartOnFailure) {
        return ScheduleDeletionAtRestart(path);
    }
    SetLastError(error);
    return false;
}

bool CopyFile(const String& source, const String& dest, int flags)
{
    return CopyFileW(WidePath(source), WidePath(dest), flags);
}

bool CopyFileW(const String& source, const String& dest, int flags)
{
    if (source.IsEmpty() || dest.IsEmpty()) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    String target = (flags & CopyIntoFolder) ? CombineW(dest, FileNamePartW(source)) : dest;
    // Nothing is copied, yet the result is true; the last error tells the caller. A missing target
    // has size -1 and so is copied to.
    if ((flags & CopyOnlyOverEmpty) && FileSizeW(target) > 0) {
        SetLastError(ERROR_FILE_EXISTS);
        return true;
    }
    if (flags & CopyCreateFolder)
        CreateDirectoryTreeW(DirectoryPartW(target));
    int attempts = (flags & CopyRetry) ? kCopyAttempts : 1;
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 1;; ++attempt) {
        if (::CopyFileW(source.DataW(), target.DataW(), (flags & CopyFailIfExists) ? TRUE : FALSE))
            return true;
        error = GetLastError();
        if (attempt >= attempts)
            break;
        Sleep(kCopyRetryDelayMs);
    }
    SetLastError(error);
    return false;
}

bool MoveFile(const String& source, const String& dest, int flags)
{
    return MoveFileW(WidePath(source), WidePath(dest), flags);
}

bool MoveFileW(const String& source, const String& dest, int flags)
{
    if (!FileExistsW(source)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    String target = (flags & MoveIntoFolder) ? CombineW(dest, FileNamePartW(source)) : dest;
    if (SamePathW(source, target))
        return true;
    // Has to precede the deletion below, since DeleteFileW clears the read-only attribute by
    // default.
    if ((flags & MoveRefuseReadOnlyDest) && IsReadOnlyW(target)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // Two different names can lead to one file, such as its short and its long name. The
    // destination then is the source, and deleting it would lose the file, so these checks are
    // passed over.
    if (!SameFileW(source, target)) {
        bool destExists = FileExistsW(target);
        if ((flags & MoveDestMustExist) && !destExists) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return false;
        }
        if ((flags & MoveDestMustNotExist) && destExists) {
            SetLastError(ERROR_FILE_EXISTS);
            return false;
        }
        // The system's MoveFileW does not replace a file, so the old one goes first; one that
        // vanished meanwhile is no failure. A move at restart leaves it in place for now.
        if (!(flags & MoveAtRestart) && destExists && !DeleteFileW(target, DeleteMissingIsSuccess))
            return false;
    }
    if (flags & MoveCreateFolder)
        CreateDirectoryTreeW(DirectoryPartW(target));
    if (flags & MoveAtRestart)
        return ScheduleMoveAtRestart(source, target);
    return ::MoveFileW(source.DataW(), target.DataW()) != 0;
}

String TempFileName(const String& dir, const String& suffix, int flags)
{
    return NarrowPath(TempFileNameW(WidePath(dir), WidePath(suffix), flags));
}

String TempFileNameW(const String& dir, const String& suffix, int flags)
{
    String folder = dir.IsEmpty() ? TempFolderW() : dir;
    String systemName;
    for (int attempt = 1; attempt <= kTempNameAttempts; ++attempt) {
        wchar_t name[MAX_PATH];
        // With 0 as the number the system creates the file, which reserves the name. A failure
        // falls back to the temporary folder and uses up an attempt.
        if (!GetTempFileNameW(folder.DataW(), L"MWT", 0, name)) {
            if (flags & TempNoFallback)
                return String();
            folder = TempFolderW();
            continue;
        }
        systemName.AssignW(name);
        if (suffix.IsEmpty())
            return systemName;
        // The suffix follows the whole name: "MWT1A2B.tmp" and ".txt" give "MWT1A2B.tmp.txt". The
        // rename fails if that name is taken, and the next attempt asks for a new one.
        String withSuffix = systemName;
        withSuffix.Append(suffix);
        if (::MoveFileW(systemName.DataW(), withSuffix.DataW()))
            return withSuffix;
        // The last system name is the answer after the final attempt; the
        // others would only litter the folder.
        if (attempt < kTempNameAttempts)
            ::DeleteFileW(systemName.DataW());
    }
    // Lacks the suffix when no rename succeeded, and is empty when no name could be made at all.
    return systemName;
}
