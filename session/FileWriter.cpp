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

// Creates or truncates path and writes the content; false with the
// system's error code as the last error.
bool WriteContent(const String& path, const void* content, int size)
{
    Handle file(
        CreateFileW(path.DataW(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        return false;
    const auto* bytes = static_cast<const char*>(content);
    for (int done = 0; done < size;) {
        const DWORD piece =
            static_cast<DWORD>(size - done) < kPiece ? static_cast<DWORD>(size - done) : kPiece;
        DWORD written = 0;
        if (!WriteFile(file.Get(), bytes + done, piece, &written, nullptr))
            return false;
        if (written != piece) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        done += static_cast<int>(written);
    }
    return file.Close();
}

// The file reads back as exactly the content.
bool HoldsContent(const String& path, const void* content, int size)
{
    Handle file(CreateFileW(path.DataW(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsOpen())
        return false;
    const auto* bytes = static_cast<const char*>(content);
    std::vector<char> buffer(size < static_cast<int>(kPiece) ? size + 1 : kPiece);
    int compared = 0;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
            return false;
        if (got == 0)
            return compared == size;
        if (static_cast<int>(got) > size - compared || std::memcmp(buffer.data(), bytes + compared, got) != 0)
            return false;
        compared += static_cast<int>(got);
    }
}

void ClearProtectingAttributes(const String& path)
{
    const DWORD attributes = GetFileAttributesW(path.DataW());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kProtectingAttributes))
        SetFileAttributesW(path.DataW(), attributes & ~kProtectingAttributes);
}

void StampTimes(const String& path, const format::DateFields& date)
{
    if (!IsValidRecordDate(date))
        return;
    Handle file(CreateFileW(path.DataW(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr));
    if (file.IsOpen())
        StampFileTimes(file.Get(), date);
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
void ReplaceAtRestart(const String& path, const void* content, int size, const format::DateFields& date,
                      String& message, bool& waitsForRestart)
{
    const String narrowPath = AnsiOfWide(path);
    String temporary = TempFileNameW(DirectoryPartW(path), String(), TempNoFallback);
    if (temporary.IsEmpty() || !WriteContent(temporary, content, size)) {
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
    StampTimes(temporary, date);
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

void ReportLastFailure(const String& path, DWORD error, const void* content, int size,
                       const format::DateFields& date, bool existedBefore, bool& waitsForRestart)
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
    const bool replaceable = (existedBefore || HasFlag(format::product_flag::ReplaceNewFilesAtRestart)) &&
                             error != ERROR_INVALID_NAME;
    if (replaceable)
        ReplaceAtRestart(path, content, size, date, message, waitsForRestart);
    else
        AddFailureText(message.Data());
}

}  // namespace

bool WriteFileContent(const String& path, const void* content, int size, const format::DateFields& date,
                      std::uint32_t attributes, bool existedBefore, bool& waitsForRestart)
{
    if (size < 0)
        CorruptInstaller(kNegativeContentSize);
    const bool verify = HasFlag(format::product_flag::VerifyWrittenFiles);
    for (int attempt = 1;; ++attempt) {
        if (WriteContent(path, content, size)) {
            if (!verify || HoldsContent(path, content, size))
                break;
            if (attempt == kAttempts) {
                SetLastError(ERROR_SUCCESS);
                AddFailure(AnsiOfWide(path).Data());
                return false;
            }
            continue;
        }
        const DWORD error = GetLastError();
        if (attempt == kAttempts) {
            ReportLastFailure(path, error, content, size, date, existedBefore, waitsForRestart);
            return false;
        }
        if (attempt == 1) {
            if (error == ERROR_PATH_NOT_FOUND)
                CreateDirectoryTreeW(DirectoryPartW(path));
            if (HasFlag(format::product_flag::ClearAttributesToWrite))
                ClearProtectingAttributes(path);
        }
        Sleep(kRetryWaitMs);
    }
    StampTimes(path, date);
    ApplyAttributes(path, attributes);
    return true;
}
