#include "session/FileWriter.h"

#include "core/Drives.h"
#include "core/FileErrors.h"
#include "core/FileOperations.h"
#include "core/Folders.h"
#include "core/Paths.h"
#include "core/RestartOperations.h"
#include "core/Win32.h"
#include "format/ProductFlags.h"
#include "session/ClosingMessage.h"
#include "session/CorruptInstaller.h"
#include "session/FileKinds.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/RecordDates.h"
#include "session/ScriptText.h"
#include "session/StringTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kNegativeContentSize = 5;
constexpr int kAttempts = 3;
constexpr DWORD kRetryWaitMs = 50;
constexpr DWORD kPiece = 1 << 20;
constexpr int kNotWrittenText = 31;
constexpr DWORD kProtectingAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    // False when closing fails (the last piece may not have been written).
    bool Close()
    {
        const bool closed = !IsOpen() || CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

bool HasFlag(std::uint64_t flag)
{
    return (Installation().script.productFlags & flag) != 0;
}

// Writes all of `bytes` in pieces of at most 1 MiB; false with the system's
// error code as the last error.
bool WritePieces(HANDLE file, format::ByteView bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kPiece));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, piece, &written, nullptr))
            return false;
        if (written != piece) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        done += written;
    }
    return true;
}

// Writes the content into the open file at path. A streamed content whose
// checksum (or one of whose blocks) turns out damaged removes the partial
// file and ends the run with the corrupt-installer error. False with the
// system's error code as the last error when a write failed.
bool WriteThrough(Handle& file, const String& path, format::RecordContent& content)
{
    DWORD failure = ERROR_SUCCESS;
    const format::Code code = content.read([&](format::ByteView piece) {
        if (failure == ERROR_SUCCESS && !WritePieces(file.Get(), piece))
            failure = GetLastError();
    });
    if (code != format::Code::Ok) {
        file.Close();
        DeleteFileW(path.DataW());
        CorruptInstaller(format::number(code));
    }
    SetLastError(failure);
    return failure == ERROR_SUCCESS;
}

enum class WriteResult { Written, NotOpened, NotWritten };

// Creates or truncates path, writes the content and, with a valid date,
// stamps it through the same handle. An unknown prior file becomes known
// once the open succeeds. The system's error code is the last error when it
// fails.
WriteResult WriteContent(const String& path, format::RecordContent& content, const format::DateFields& date,
                         PriorFile* prior = nullptr)
{
    Handle file(
        CreateFileW(path.DataW(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        return WriteResult::NotOpened;
    if (prior && *prior == PriorFile::Unknown)
        *prior = GetLastError() == ERROR_ALREADY_EXISTS ? PriorFile::Existing : PriorFile::Missing;
    if (!WriteThrough(file, path, content))
        return WriteResult::NotWritten;
    if (IsValidRecordDate(date))
        StampFileTimes(file.Get(), date);
    return file.Close() ? WriteResult::Written : WriteResult::NotWritten;
}

// The file reads back as exactly the content.
bool HoldsContent(const String& path, format::ByteView content)
{
    Handle file(CreateFileW(path.DataW(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsOpen())
        return false;
    std::vector<std::uint8_t> buffer(std::min<std::size_t>(content.size() + 1, kPiece));
    std::size_t compared = 0;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
            return false;
        if (got == 0)
            return compared == content.size();
        if (got > content.size() - compared ||
            std::memcmp(buffer.data(), content.data() + compared, got) != 0)
            return false;
        compared += got;
    }
}

void ClearProtectingAttributes(const String& path)
{
    const DWORD attributes = GetFileAttributesW(path.DataW());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kProtectingAttributes))
        SetFileAttributesW(path.DataW(), attributes & ~kProtectingAttributes);
}

void ApplyAttributes(const String& path, std::uint32_t attributes)
{
    if (attributes == format::kLeaveAttributes)
        return;
    const DWORD current = GetFileAttributesW(path.DataW());
    if (current == INVALID_FILE_ATTRIBUTES)
        return;
    DWORD wanted = (current & ~kRecordAttributeMask) | (attributes & kRecordAttributeMask);
    SetFileAttributesW(path.DataW(), wanted != 0 ? wanted : FILE_ATTRIBUTE_NORMAL);
}

bool DriveMissing(const String& path, wchar_t& letter)
{
    if (path.LengthW() < 2 || path.AtW(1) != L':')
        return false;
    letter = path.AtW(0);
    return !DriveExists(letter);
}

// The content goes to a temporary file beside path, which the system moves
// onto path at its next start. message already names the failure; it ends
// in the log on success, in the failure summary otherwise.
void ReplaceAtRestart(const String& path, format::RecordContent& content, const format::DateFields& date,
                      String& message, bool& waitsForRestart)
{
    const String narrowPath = AnsiOfWide(path);
    String temporary = TempFileNameW(DirectoryPartW(path), String(), TempNoFallback);
    if (temporary.IsEmpty() || WriteContent(temporary, content, date) != WriteResult::Written) {
        const DWORD error = GetLastError();
        if (!temporary.IsEmpty())
            DeleteFileW(temporary);
        message.AppendFormat("Failed to register '%s' for replacement because no temporary file could be "
                             "created.\r\n%s\r\n\r\n",
                             narrowPath.Data(), SystemErrorText(error).Data());
        AddFailureText(message.Data());
        return;
    }
    ClearProtectingAttributes(temporary);
    temporary = ShortPathNameW(temporary);
    const String narrowTemporary = AnsiOfWide(temporary);
    if (!ScheduleMoveAtRestart(temporary, path)) {
        const DWORD error = GetLastError();
        message.AppendFormat("Failed to register '%s' for replacement with temporary file '%s'\r\n%s\r\n\r\n",
                             narrowPath.Data(), narrowTemporary.Data(), SystemErrorText(error).Data());
        DeleteFileW(temporary);
        AddFailureText(message.Data());
        return;
    }
    Installation().script.productFlags |= format::product_flag::RestartNeeded;
    message.AppendFormat("\"%s\" was successfully registered for replacement.\r\nTemporary file is \"%s\"\r\n"
                         "Reboot will be required.\r\n\r\n",
                         narrowPath.Data(), narrowTemporary.Data());
    LogText(message.Data());
    waitsForRestart = true;
}

// `contentLeft` is false when streamed content went into the file before
// the write failed: it is gone, and no temporary file can receive it.
void ReportLastFailure(const String& path, DWORD error, format::RecordContent& content, bool contentLeft,
                       const format::DateFields& date, PriorFile prior, bool& waitsForRestart)
{
    String message("\r\n");
    message.Append(NarrowText(kNotWrittenText));
    message.AppendChar(' ');
    message.Append(AnsiOfWide(path));
    message.Append("\r\n");
    wchar_t letter = 0;
    if (DriveMissing(path, letter)) {
        message.AppendFormat("Drive %c: is not present.\r\n", static_cast<char>(letter));
        AddFailureText(message.Data());
        return;
    }
    const String errorText = SystemErrorText(error);
    if (!errorText.IsEmpty()) {
        message.Append(errorText);
        message.Append("\r\n\r\n");
    }
    // No open succeeded when the prior file is still unknown: the path is as it was.
    const bool existedBefore = prior == PriorFile::Unknown ? FileExistsW(path) : prior == PriorFile::Existing;
    const bool replaceable = (existedBefore || HasFlag(format::product_flag::ReplaceNewFilesAtRestart)) &&
                             error != ERROR_INVALID_NAME && contentLeft;
    if (replaceable)
        ReplaceAtRestart(path, content, date, message, waitsForRestart);
    else
        AddFailureText(message.Data());
}

}  // namespace

bool WriteFileContent(const String& path, format::RecordContent& content, const format::DateFields& date,
                      std::uint32_t attributes, PriorFile& prior, bool& waitsForRestart)
{
    // The installer asks for whole records when files are read back, so
    // streamed content never needs the read-back.
    const bool verify = HasFlag(format::product_flag::VerifyWrittenFiles) && content.whole();
    for (int attempt = 1;; ++attempt) {
        const WriteResult result = WriteContent(path, content, date, &prior);
        if (result == WriteResult::Written) {
            if (!verify || HoldsContent(path, content.bytes()))
                break;
            if (attempt == kAttempts) {
                SetLastError(ERROR_SUCCESS);
                AddFailure(AnsiOfWide(path).Data());
                return false;
            }
            continue;
        }
        const DWORD error = GetLastError();
        const bool contentLeft = content.whole() || result == WriteResult::NotOpened;
        if (attempt == kAttempts || !contentLeft) {
            ReportLastFailure(path, error, content, contentLeft, date, prior, waitsForRestart);
            return false;
        }
        if (attempt == 1) {
            const bool folderCreated =
                error == ERROR_PATH_NOT_FOUND && CreateDirectoryTreeW(DirectoryPartW(path));
            if (HasFlag(format::product_flag::ClearAttributesToWrite))
                ClearProtectingAttributes(path);
            // Nothing in a folder just created can be locked: no need to wait.
            if (folderCreated)
                continue;
        }
        Sleep(kRetryWaitMs);
    }
    ApplyAttributes(path, attributes);
    return true;
}

bool WriteFileContent(const String& path, const void* content, int size, const format::DateFields& date,
                      std::uint32_t attributes, PriorFile& prior, bool& waitsForRestart)
{
    if (size < 0)
        CorruptInstaller(kNegativeContentSize);
    format::RecordContent whole(format::ByteView(static_cast<const std::uint8_t*>(content), size));
    return WriteFileContent(path, whole, date, attributes, prior, waitsForRestart);
}
