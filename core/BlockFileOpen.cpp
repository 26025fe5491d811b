// Opening a BlockFile: the name kinds, the system open with its retries, the
// mapping of system errors to file error codes and the steps after the open.
#include "core/BlockFile.h"

#include "core/Fatal.h"
#include "core/FileErrors.h"
#include "core/FileOperations.h"
#include "core/Paths.h"
#include "core/SystemFolders.h"
#include "core/Win32.h"

namespace {

constexpr DWORD kRetryOnceDelayMs = 150;
constexpr DWORD kSharingRetryDelayMs = 100;
constexpr int kSharingRetries = 5;
constexpr int kNumberedNameAttempts = 10000;
// Content plus String's two terminating bytes must fit a signed 32-bit size.
constexpr std::int64_t kLargestLoadableFile = 0x7FFFFFFF - 2;

// The drive list costs the system far more than an open does: it is asked
// only when an open failed in a way a missing drive explains.
bool DriveOfPathIsMissing(const String& wide)
{
    wchar_t letter = wide.AtW(0);
    if (wide.AtW(1) != L':')
        return false;
    if (letter >= L'a' && letter <= L'z')
        letter = static_cast<wchar_t>(letter - L'a' + L'A');
    if (letter < L'A' || letter > L'Z')
        return false;
    return (GetLogicalDrives() & (1u << (letter - L'A'))) == 0;
}

bool HasReadOnlyAttribute(const String& wide)
{
    DWORD attributes = GetFileAttributesW(wide.DataW());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// A file directly in a drive's root ("X:\\name"): Wine reports such a file
// on a missing drive as a missing file, not as a missing path.
bool IsInDriveRoot(const String& wide)
{
    return wide.AtW(1) == L':' && wide.AtW(2) == L'\\' && wide.FindCharW(L'\\', 3) < 0;
}

int FileErrorOfOpen(DWORD error, const String& wide, bool writeAccess)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return IsInDriveRoot(wide) && DriveOfPathIsMissing(wide) ? FileNoSuchDrive : FileNotFound;
    case ERROR_PATH_NOT_FOUND:
        return DriveOfPathIsMissing(wide) ? FileNoSuchDrive : FileDirectoryMissing;
    case ERROR_INVALID_DRIVE:
        return FileNoSuchDrive;
    case ERROR_TOO_MANY_OPEN_FILES:
        return FileTooManyOpen;
    case ERROR_ACCESS_DENIED:
        return writeAccess && HasReadOnlyAttribute(wide) ? FileReadOnly : FileAccessDenied;
    case ERROR_NOT_READY:
        return FileDeviceNotReady;
    case ERROR_SHARING_VIOLATION:
        return FileLocked;
    case ERROR_REM_NOT_LIST:
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_BAD_NET_NAME:
    case ERROR_NO_NET_OR_BAD_PATH:
        return FileBadNetworkPath;
    case ERROR_FILE_EXISTS:
        return FileAlreadyExists;
    case ERROR_INVALID_PARAMETER:
        return FileInvalidParameter;
    case ERROR_INVALID_NAME:
        return FileInvalidName;
    default:
        return FileUnknownError;
    }
}

// The first of base, base(1), base(2), ... (from `first` on) that `take`
// accepts; `take` returns 1 to accept, 0 to try the next number, -1 to give up.
template <class Take>
bool FirstNumberedName(const String& base, int first, String& chosen, Take take)
{
    for (int n = first; n < kNumberedNameAttempts; ++n) {
        String candidate = n == 0 ? base : NumberedNameW(base, n, NumberReplaceExisting);
        int answer = take(candidate);
        if (answer < 0)
            return false;
        if (answer > 0) {
            chosen.Take(candidate);
            return true;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return false;
}

// A new empty file in the temporary folder, named after the given name.
bool CreateTempFileNamedAfter(const String& wide, String& chosen)
{
    String base = CombineW(TempFolderW(), FileNamePartW(wide));
    return FirstNumberedName(base, 0, chosen, [](const String& candidate) {
        HANDLE handle = CreateFileW(candidate.DataW(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
            return 1;
        }
        DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? 0 : -1;
    });
}

// A name beside the given path that nothing uses yet.
bool FreeNameBeside(const String& wide, String& chosen)
{
    return FirstNumberedName(wide, 1, chosen, [](const String& candidate) {
        if (GetFileAttributesW(candidate.DataW()) != INVALID_FILE_ATTRIBUTES)
            return 0;
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? 1 : -1;
    });
}

}  // namespace

BlockFile::~BlockFile()
{
    Close();
}

// Sets the wide name (and the narrow one) for the name kind; the temporary
// kinds force the creation mode where they create the file themselves.
bool BlockFile::ResolveName(const String& name, unsigned flags, unsigned& creation)
{
    String given = (flags & WideName) ? name : WidePath(name);
    switch (flags & NameKindMask) {
    case NewTempFile:
        creation = CreateOrTruncate;
        wideName_ = TempFileNameW(String(), String());
        break;
    case NewTempFileNamedAfter:
        creation = CreateOrTruncate;
        if (!CreateTempFileNamedAfter(given, wideName_))
            return false;
        break;
    case InTempFolder:
        wideName_ = CombineW(TempFolderW(), given);
        break;
    case NewTempFileBeside:
        creation = CreateOrTruncate;
        wideName_ = TempFileNameW(DirectoryPartW(given), String(), TempNoFallback);
        break;
    case TempNameFromPath:
        if (!FreeNameBeside(given, wideName_))
            return false;
        break;
    default:
        wideName_.Take(given);
        narrowName_ = (flags & WideName) ? NarrowPath(wideName_) : name;
        return true;
    }
    if (wideName_.IsEmpty())
        return false;
    narrowName_ = NarrowPath(wideName_);
    return true;
}

int BlockFile::Open(const String& name, unsigned flags, unsigned attributes)
{
    Close();
    narrowName_.Free();
    wideName_.Free();
    lastErrorText_.Free();
    if ((flags & NameKindMask) != NewTempFile && name.IsEmpty()) {
        SetLastError(ERROR_INVALID_NAME);
        return FileInvalidName;
    }
    canRead_ = (flags & NoRead) == 0;
    canWrite_ = (flags & NoWrite) == 0;
    unsigned creation = flags & CreationMask;
    if (!ResolveName(name, flags, creation)) {
        DWORD error = GetLastError();
        int code = error == ERROR_SUCCESS ? FileUnknownError : FileErrorOfOpen(error, wideName_, canWrite_);
        SetLastError(error);
        return code;
    }
    int code = OpenHandle((flags & ~CreationMask) | creation, attributes);
    if (code != FileOk)
        return code;
    if (flags & LoadIntoMemory) {
        code = LoadIntoBuffer();
        if (code != FileOk) {
            DWORD error = GetLastError();
            Close();
            SetLastError(error);
            return code;
        }
    }
    if (flags & Append)
        SeekToEnd();
    if (flags & CloseAfterOpen)
        Close();
    return FileOk;
}

int BlockFile::OpenHandle(unsigned flags, unsigned attributes)
{
    static const DWORD kDispositions[] = {OPEN_ALWAYS, OPEN_EXISTING, CREATE_NEW, CREATE_ALWAYS};
    DWORD access = (canRead_ ? GENERIC_READ : 0) | (canWrite_ ? GENERIC_WRITE : 0);
    DWORD share = ((flags & ShareRead) ? FILE_SHARE_READ : 0) | ((flags & ShareWrite) ? FILE_SHARE_WRITE : 0);
    if (!canRead_ && canWrite_ && (share & FILE_SHARE_WRITE))
        share |= FILE_SHARE_READ;
    if (canRead_ && !canWrite_ && (share & FILE_SHARE_READ))
        share |= FILE_SHARE_WRITE;
    DWORD disposition = kDispositions[flags & CreationMask];
    DWORD systemAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;

    bool retriedOnce = false;
    int sharingRetries = 0;
    for (;;) {
        HANDLE handle = INVALID_HANDLE_VALUE;
        // Windows refuses to write to a read-only file; Wine running as root
        // would let the write through. Creating a new file finds the
        // existing one first, whatever its attributes.
        if (canWrite_ && HasReadOnlyAttribute(wideName_))
            SetLastError(disposition == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
        else
            handle = CreateFileW(wideName_.DataW(), access, share, nullptr, disposition, systemAttributes,
                                 nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            handle_ = handle;
            return FileOk;
        }
        DWORD error = GetLastError();
        if ((flags & RetryOnce) && !retriedOnce) {
            retriedOnce = true;
            Sleep(kRetryOnceDelayMs);
            continue;
        }
        if (error == ERROR_SHARING_VIOLATION && !(flags & NoSharingRetry) &&
            sharingRetries < kSharingRetries) {
            ++sharingRetries;
            Sleep(kSharingRetryDelayMs);
            continue;
        }
        int code = FileErrorOfOpen(error, wideName_, canWrite_);
        SetLastError(error);
        return code;
    }
}

int BlockFile::LoadIntoBuffer()
{
    std::int64_t size = Size();
    if (size < 0)
        return FileLoadFailed;
    if (size > kLargestLoadableFile)
        return FileTooLarge;
    memory_.SetLength(static_cast<int>(size));
    if (!Read(memory_.Bytes(), static_cast<int>(size))) {
        memory_.Free();
        return FileLoadFailed;
    }
    inMemory_ = true;
    readPosition_ = 0;
    return FileOk;
}

int BlockFile::OpenRequired(const String& name, unsigned flags, unsigned attributes)
{
    int code = Open(name, flags, attributes);
    if (code == FileOk)
        return code;
    lastErrorText_.Assign(FileErrorText(code));
    if (flags & FatalOnFailure) {
        String shown = narrowName_.IsEmpty() ? ((flags & WideName) ? NarrowPath(name) : name) : narrowName_;
        FatalError("Failed to open required file:\r\n%s\r\n\r\n%s", shown.Data(), lastErrorText_.Data());
    }
    return code;
}

void BlockFile::Close()
{
    if (handle_ != nullptr) {
        DWORD error = GetLastError();
        CloseHandle(handle_);
        SetLastError(error);
        handle_ = nullptr;
    }
    inMemory_ = false;
    memory_.Free();
    readPosition_ = 0;
}
