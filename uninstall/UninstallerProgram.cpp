/*
 * Puts the uninstaller at its destination in one of two ways: stripped image bytes go through the
 * file writer, while a whole image is copied from the running program. If that copy fails, a
 * second copy is made under a temporary name and registered to take the destination's place at
 * restart. Failures along the way become summary text and are not returned to the caller.
 */
#include "uninstall/UninstallerProgram.h"

#include "core/FileErrors.h"
#include "core/FileOperations.h"
#include "core/Paths.h"
#include "core/ProgramPath.h"
#include "core/Win32.h"
#include "session/ClosingMessage.h"
#include "session/FileWriter.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"

namespace {

constexpr std::uint32_t kKeepAttributes = 0xFFFFFFFF;

void ReportNoTemporaryFile(const String& path, DWORD error)
{
    AddFailureText(String::Formatted("Failed to register '%s' for replacement because no temporary file "
                                     "could be created.\r\n%s\r\n\r\n",
                                     NarrowPath(path).Data(), SystemErrorText(error).Data())
                       .Data());
}

// The copy could not be put in place: a temporary copy beside it replaces it
// at the next start.
void ScheduleReplacement(const String& path)
{
    // The temporary file lies in the target's own folder because a move delayed until restart
    // cannot cross volumes.
    const String temporary = TempFileNameW(DirectoryPartW(path), String());
    if (temporary.IsEmpty()) {
        ReportNoTemporaryFile(path, GetLastError());
        return;
    }
    const DWORD attributes = GetAttributesW(temporary);
    // Windows refuses to copy over a hidden or read-only file, so these bits are cleared first:
    // 0x23 becomes 0x20.
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetAttributesW(temporary, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                      FILE_ATTRIBUTE_SYSTEM));
    if (!CopyFileW(ProgramPath(), temporary)) {
        // The error is saved before the deletion, which could overwrite it.
        const DWORD error = GetLastError();
        DeleteFileW(temporary);
        ReportNoTemporaryFile(path, error);
        return;
    }
    // A short name may not exist on the volume; the long one then serves.
    String shortTemporary = ShortPathNameW(temporary);
    if (shortTemporary.IsEmpty())
        shortTemporary = temporary;
    // Clears any older error so that the failure text below cannot report a stale code.
    SetLastError(0);
    if (MoveFileW(shortTemporary, path, MoveAtRestart)) {
        // Set only once the move is registered, so a failed attempt does not ask for a restart.
        Installation().script.productFlags |= format::product_flag::RestartNeeded;
        LogText(String::Formatted("\"%s\" was successfully registered for replacement.\r\nTemporary file is "
                                  "\"%s\"\r\nReboot will be required.\r\n\r\n",
                                  NarrowPath(path).Data(), NarrowPath(temporary).Data())
                    .Data());
        return;
    }
    const DWORD error = GetLastError();
    AddFailureText(String::Formatted(
                       "Failed to register '%s' for replacement with temporary file '%s'\r\n%s\r\n\r\n",
                       NarrowPath(path).Data(), NarrowPath(temporary).Data(), SystemErrorText(error).Data())
                       .Data());
    // Without a registered move nothing would ever pick up this copy.
    DeleteFileW(temporary);
}

}  // namespace

bool WriteUninstallerProgram(const String& uninstallerPath, const UninstallerImage& image)
{
    if (!image.wholeOwnFile) {
        // An older uninstaller that is running may be replaced at the next start.
        bool waitsForRestart = false;
        PriorFile prior = PriorFile::Existing;
        return WriteFileContent(
            uninstallerPath, image.strippedBytes.data(), static_cast<int>(image.strippedBytes.size()),
            Installation().script.uninstallerDate, kKeepAttributes, prior, waitsForRestart);
    }
    if (!CopyFileW(ProgramPath(), uninstallerPath))
        ScheduleReplacement(uninstallerPath);
    // False even after a successful copy, since the result concerns only the stripped image.
    return false;
}
