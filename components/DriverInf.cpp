/*
 * Installs driver INF files through Setupapi.dll and removes them again. Its functions are looked
 * up at run time, so a missing library or export ends the work early instead of keeping the
 * program from starting. Each INF runs under its own guard, and a known final location is saved as
 * a driver line in narrow form, which the uninstall side widens back into a path.
 */
#include "components/DriverInf.h"

#include "components/RegistrationReport.h"
#include "core/DynamicLibrary.h"
#include "core/FileErrors.h"
#include "core/FileOperations.h"
#include "core/Paths.h"
#include "core/Win32.h"
#include "integration/GuardedStep.h"
#include "session/InstallLog.h"
#include "session/InstallationLists.h"
#include "session/ScriptText.h"

namespace {

constexpr DWORD kMediaTypePath = 1;  // SPOST_PATH
constexpr DWORD kForceDelete = 1;    // SUOI_FORCEDELETE
// Counted in characters, not bytes, as the wide function expects; equal to MAX_PATH.
constexpr int kDestinationLength = 260;

using CopyOemInf = BOOL(WINAPI*)(const wchar_t* source, const wchar_t* mediaLocation, DWORD mediaType,
                                 DWORD copyStyle, wchar_t* destination, DWORD destinationSize,
                                 DWORD* requiredSize, wchar_t** destinationFilePart);
using UninstallOemInf = BOOL(WINAPI*)(const wchar_t* infFileName, DWORD flags, void* reserved);

class SetupLibrary : public DynamicLibrary {
public:
    SetupLibrary() : DynamicLibrary(LibraryFromSystemFolder) {}
    const wchar_t* FileName() const override { return L"Setupapi.dll"; }
};

void InstallDriverInf(CopyOemInf copy, const String& path)
{
    ShowRegistrationStatus(path);
    String text;
    text.AppendAll("Installing driver \"", AnsiOfWide(path).Data(), "\"...", nullptr);
    // Zeroed so that a copy which reports success without a path can be told apart below.
    wchar_t destination[kDestinationLength] = {};
    BOOL copied = FALSE;
    DWORD error = 0;
    auto install = [&] {
        copied =
            copy(path.DataW(), nullptr, kMediaTypePath, 0, destination, kDestinationLength, nullptr, nullptr);
        // Read right after the copy, inside the guard, since later calls could overwrite the last
        // error. It is used only when the copy failed.
        error = GetLastError();
    };
    // No crash text is passed here, so the crash is reported through ReportRegistration instead.
    if (!RunGuarded(install, nullptr)) {
        text.Append("CRASHED!\r\n");
        ReportRegistration(text, true);
        return;
    }
    if (!copied) {
        text.AppendFormat("FAILED!  Code %lu: %s\r\n", error, SystemErrorText(error).Data());
    } else if (destination[0] == L'\0') {
        text.Append("OK, but resulting filepath is unknown\r\n");
    } else {
        const String location(destination);
        text.AppendAll("OK\r\nFinal driver location: ", AnsiOfWide(location).Data(), "\r\n", nullptr);
        // Only a known location is recorded; a driver copied to an unknown path leaves no line.
        InstallationLists().driverLines.AddCopy(NarrowPath(location));
    }
    ReportRegistration(text, !copied);
}

}  // namespace

void InstallDriverInfs(const Array<String>& infPaths)
{
    if (infPaths.IsEmpty())
        return;
    // Stays in scope for the whole loop, since copy points into the loaded library.
    SetupLibrary library;
    if (!library.Load(library.FileName(), LibraryFromSystemFolder)) {
        LogText("Cannot install INF files...unable to open Setupapi.dll\r\n");
        return;
    }
    CopyOemInf copy = nullptr;
    if (!library.Proc("SetupCopyOEMInfW", copy)) {
        LogText("Cannot install INF files...unable to link to SetupCopyOEMInf()\r\n");
        return;
    }
    LogText("\r\n");
    for (const String& path : infPaths)
        InstallDriverInf(copy, path);
}

// Works without any log or report: if the library or the export is missing, it simply returns.
void UninstallDriverInfs(const Array<String>& lines)
{
    if (lines.IsEmpty())
        return;
    SetupLibrary library;
    UninstallOemInf uninstall = nullptr;
    if (!library.Load(library.FileName(), LibraryFromSystemFolder) ||
        !library.Proc("SetupUninstallOEMInfW", uninstall))
        return;
    for (const String& line : lines) {
        const String path = WidePath(line);
        const DWORD attributes = GetAttributesW(path);
        // Clears only the read-only bit, which could block deletion: 0x21 becomes 0x20. If the
        // file's attributes cannot be read, the uninstall call is still made.
        if (attributes != INVALID_FILE_ATTRIBUTES)
            SetAttributesW(path, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
        // The function takes a bare file name, so C:\Windows\INF\oem12.inf is passed as oem12.inf.
        // Its result is ignored, and the loop goes on to the next line.
        auto uninstallOne = [&] { uninstall(FileNamePartW(path).DataW(), kForceDelete, nullptr); };
        RunGuarded(uninstallOne, nullptr);
    }
}
