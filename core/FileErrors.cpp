/*
 * Turns file error codes and system error codes into readable text. File codes index a fixed
 * narrow table, widened on demand; system texts go the other way, fetched wide and then narrowed.
 * A file code outside the table gets a fallback text, while a system code without a message gives
 * an empty one.
 */
#include "core/FileErrors.h"

#include "core/Win32.h"

namespace {

// The position is the code, so entries cannot be reordered and a new text belongs at the index of
// its code.
const char* const kFileErrorTexts[] = {
    "Success.",
    "An unknown error occurred.",
    "The filename is invalid.",
    "The file was not found.",
    "The directory does not exist.",
    "The file is locked by another application.",
    "Failed to read the file into memory.",
    "Failed to write data to the file.",
    "Too many files are already open.",
    "An invalid parameter was used.",
    "The file already exists.",
    "Too many indexed files exist.",
    "Access denied.",
    "The file's Read-Only attribute is set.",
    "The file's contents are corrupted.",
    "Deletion failed.",
    "The file is too large to load into memory.",
    "Aborted by the user.",
    "Failed to create the directory.",
    "The network path is not valid.",
    "The device is not ready (usually because no disk is inserted).",
    "The drive does not exist.",
};

constexpr int kFileErrorCount = sizeof kFileErrorTexts / sizeof kFileErrorTexts[0];

// Texts that replace the system's own for two codes.
constexpr unsigned long kUnknownTextCode = 1124;
constexpr const wchar_t* kUnknownText = L"Unknown";
constexpr const wchar_t* kIncorrectPasswordText = L"Incorrect password.";

}  // namespace

const char* FileErrorText(int code)
{
    // Negative codes and codes past the end of the table read the FileUnknownError entry.
    return kFileErrorTexts[code >= 0 && code < kFileErrorCount ? code : FileUnknownError];
}

String FileErrorTextW(int code)
{
    String wide;
    String::MultiToWide(FileErrorText(code), kWholeText, wide);
    return wide;
}

String SystemErrorTextW(unsigned long code)
{
    String text;
    if (code == 0)
        return text;
    if (code == kUnknownTextCode) {
        text.AssignW(kUnknownText);
        return text;
    }
    if (code == ERROR_INVALID_PASSWORD) {
        text.AssignW(kIncorrectPasswordText);
        return text;
    }
    // Callers usually report the text next to the code: keep the code.
    const DWORD lastError = GetLastError();
    wchar_t* message = nullptr;
    // The system allocates the buffer and stores its address in message, hence the cast of
    // &message and the LocalFree below. Inserts are ignored because no arguments are passed for
    // them.
    DWORD units = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    if (units != 0)
        text.AssignW(message, static_cast<int>(units));
    if (message != nullptr)
        LocalFree(message);
    // System messages usually end in a line break, which would disturb text placed after them.
    text.TrimRightW();
    // Comes after the system calls above, since they can change the last error.
    SetLastError(lastError);
    return text;
}

String SystemErrorText(unsigned long code)
{
    // Going through the wide version gives code 0 and the replaced texts the same treatment here.
    String wide = SystemErrorTextW(code);
    String narrow;
    String::WideToMulti(wide.DataW(), wide.LengthW(), narrow, -1, "?");
    return narrow;
}
