#include "uninstall/UninstallerProgram.h"

#include "core/BlockFile.h"
#include "core/FileErrors.h"
#include "core/FileOperations.h"
#include "core/Paths.h"
#include "core/ProgramPath.h"
#include "core/Win32.h"
#include "engine/ClosingMessage.h"
#include "engine/InstallLog.h"
#include "engine/InstallSettings.h"

namespace {

bool ToFileTime(const format::DateFields& date, FILETIME& time)
{
    if (date.month == 0)
        return false;
    SYSTEMTIME system = {};
    system.wYear = static_cast<WORD>(date.year);
    system.wMonth = static_cast<WORD>(date.month);
    system.wDay = static_cast<WORD>(date.day);
    if (date.hour >= 0) {
        system.wHour = static_cast<WORD>(date.hour);
        system.wMinute = static_cast<WORD>(date.minute);
        system.wSecond = static_cast<WORD>(date.second);
    }
    return SystemTimeToFileTime(&system, &time) != FALSE;
}

// The image through the file layer; a failure goes to the failure summary.
void WriteImage(const String& path, const format::Bytes& bytes, const format::DateFields& date)
{
    BlockFile file;
    FILETIME time;
    const bool written =
        file.Open(path, BlockFile::CreateOrTruncate | BlockFile::NoRead | BlockFile::WideName) == FileOk &&
        file.Write(bytes.data(), static_cast<int>(bytes.size())) &&
        (!ToFileTime(date, time) || file.SetFileTimes(&time, nullptr, &time));
    if (!written)
        AddFailure(NarrowPath(path).Data());
}

void ReportNoTemporaryFile(const String& path, DWORD error)
{
    AddFailureText(String::Formatted(
                       "Failed to register '%s' for replacement because no temporary file could be created.\r\n%s\r\n\r\n",
                       NarrowPath(path).Data(), SystemErrorText(error).Data())
                       .Data());
}

// The copy could not be put in place: a temporary copy beside it replaces it
// at the next start.
void ScheduleReplacement(const String& path)
{
    const String temporary = TempFileNameW(DirectoryPartW(path), String());
    if (temporary.IsEmpty()) {
        ReportNoTemporaryFile(path, GetLastError());
        return;
    }
    const DWORD attributes = GetAttributesW(temporary);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetAttributesW(temporary, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                     FILE_ATTRIBUTE_SYSTEM));
    if (!CopyFileW(ProgramPath(), temporary)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary);
        ReportNoTemporaryFile(path, error);
        return;
    }
    String shortTemporary = ShortPathNameW(temporary);
    if (shortTemporary.IsEmpty())
        shortTemporary = temporary;
    SetLastError(0);
    if (MoveFileW(shortTemporary, path, MoveAtRestart)) {
        Installation().script.productFlags |= kRestartNeededFlag;
        LogText(String::Formatted("\"%s\" was successfully registered for replacement.\r\nTemporary file is "
                                  "\"%s\"\r\nReboot will be required.\r\n\r\n",
                                  NarrowPath(path).Data(), NarrowPath(temporary).Data())
                    .Data());
        return;
    }
    const DWORD error = GetLastError();
    AddFailureText(String::Formatted("Failed to register '%s' for replacement with temporary file '%s'\r\n%s\r\n\r\n",
                                     NarrowPath(path).Data(), NarrowPath(temporary).Data(),
                                     SystemErrorText(error).Data())
                       .Data());
    DeleteFileW(temporary);
}

}  // namespace

void WriteUninstallerProgram(const String& uninstallerPath, const UninstallerImage& image)
{
    if (!image.wholeOwnFile) {
        WriteImage(uninstallerPath, image.strippedBytes, Installation().script.uninstallerDate);
        return;
    }
    if (!CopyFileW(ProgramPath(), uninstallerPath))
        ScheduleReplacement(uninstallerPath);
}
