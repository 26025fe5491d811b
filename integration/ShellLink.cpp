/*
 * Creates link files through the shell's link object. The desktop and Start-menu forms work out
 * the folder and hand over to CreateLink, which settles the file name, makes the folders and calls
 * SaveLink. SaveLink puts COM initialisation around the guarded WriteLink and turns a failing
 * HRESULT into the thread's error code.
 */
#include "integration/ShellLink.h"

#include "core/Folders.h"
#include "core/OsVersion.h"
#include "core/Paths.h"
#include "core/Win32.h"
#include "integration/GuardedStep.h"
#include "session/Variables.h"

#include <objidl.h>
#include <shlobj.h>

namespace {

constexpr int kShowMinimisedNoActivate = 7;
constexpr int kShowMaximised = 3;

// Trimmed, without trailing backslashes, and a bare drive ("C:") as its root.
String NormalisedWorkingDir(const String& dir)
{
    String normalised = dir;
    normalised.TrimW();
    while (normalised.StripSuffixCharW(L'\\')) {}
    // "C:\" has just lost its backslash, and "C:" alone would mean the current directory of that
    // drive, so the backslash is put back. "D:\App\" stays "D:\App".
    if (normalised.LengthW() == 2 && normalised.AtW(1) == L':' && IsCharAlphaW(normalised.AtW(0)))
        normalised.AppendCharW(L'\\');
    return normalised;
}

void SetErrorFromResult(HRESULT result)
{
    // 0x80070005 carries the Win32 facility and becomes plain error 5; 0x80004005 does not and is
    // stored whole.
    SetLastError(HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result)
                                                            : static_cast<DWORD>(result));
}

HRESULT WriteLink(const String& path, const String& target, const String& arguments, const String& workingDir,
                  const String& icon, int flags)
{
    IShellLinkW* link = nullptr;
    HRESULT result = CoCreateInstance(__uuidof(ShellLink), nullptr, CLSCTX_INPROC_SERVER,
                                      __uuidof(IShellLinkW), reinterpret_cast<void**>(&link));
    if (SUCCEEDED(result)) {
        link->SetPath(target.DataW());
        link->SetIconLocation(icon.IsEmpty() ? target.DataW() : icon.DataW(), 0);
        if (!arguments.IsEmpty())
            link->SetArguments(arguments.DataW());
        // When both flags are set, minimised wins; with neither, the link object keeps its
        // default.
        if (flags & LinkMinimised)
            link->SetShowCmd(kShowMinimisedNoActivate);
        else if (flags & LinkMaximised)
            link->SetShowCmd(kShowMaximised);
        const String dir = NormalisedWorkingDir(workingDir);
        if (!dir.IsEmpty())
            link->SetWorkingDirectory(dir.DataW());
        // Saving goes through a second interface of the same object, which holds its own reference
        // and is released separately.
        IPersistFile* file = nullptr;
        result = link->QueryInterface(__uuidof(IPersistFile), reinterpret_cast<void**>(&file));
        if (SUCCEEDED(result)) {
            result = file->Save(path.DataW(), FALSE);
            file->Release();
        }
        link->Release();
    }
    return result;
}

// The shell's link object is foreign code: a fault inside it fails this
// link and is reported, and the installation goes on.
bool SaveLink(const String& path, const String& target, const String& arguments, const String& workingDir,
              const String& icon, int flags)
{
    const HRESULT initialised = CoInitialize(nullptr);
    HRESULT result = E_UNEXPECTED;
    auto write = [&] { result = WriteLink(path, target, arguments, workingDir, icon, flags); };
    if (!RunGuarded(write, "Crash while creating a shortcut.\r\n"))
        result = E_UNEXPECTED;
    // S_FALSE, for COM already initialised on this thread, counts as success and must be balanced
    // too; a failed call must not be.
    if (SUCCEEDED(initialised))
        CoUninitialize();
    // Set after CoUninitialize, which could otherwise overwrite the error code.
    if (FAILED(result))
        SetErrorFromResult(result);
    return SUCCEEDED(result);
}

}  // namespace

bool CreateLink(const String& linkPath, const String& target, const String& arguments,
                const String& workingDir, const String& icon, int flags, String& finalPath)
{
    // Filled before anything can fail, so that the caller can name a link that was not made.
    finalPath = linkPath;
    if (!finalPath.ContainsNoCaseW(L".LNK"))
        finalPath.AppendW(L".LNK");
    if (target.IsEmpty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Making the folders leaves no trace in the error code; a folder that is still missing shows
    // up as a failing save.
    const DWORD error = GetLastError();
    CreateDirectoryTreeW(DirectoryPartW(finalPath));
    SetLastError(error);
    return SaveLink(finalPath, target, arguments, workingDir, icon, flags);
}

bool CreateDesktopLink(const String& name, const String& target, const String& arguments,
                       const String& workingDir, const String& icon, int flags, String& path)
{
    const String desktop = VariableValue((flags & LinkAllUsers) ? L"DesktopAllDir" : L"DesktopDir");
    // The all-users bit has already chosen the folder, and passing 0 drops the window flags.
    return CreateLink(CombineW(desktop, name), target, arguments, workingDir, icon, 0, path);
}

bool CreateStartMenuLink(const String& name, const String& target, const String& arguments,
                         const String& workingDir, const String& icon, int flags, String& path,
                         String& secondPath)
{
    // Emptied first, so that a text left by the caller is not taken for a second copy.
    secondPath.Free();
    const String programs = VariableValue((flags & LinkAllUsers) ? L"SMProgramsAllDir" : L"SMProgramsDir");
    const bool created =
        CreateLink(CombineW(programs, name), target, arguments, workingDir, icon, flags, path);

    const OsVersionRecord& os = OsVersion();
    // Windows 95 is version 4.0 and Windows 98 is 4.10; Windows Me, 4.90, is not included.
    const bool windows95or98 =
        os.platformId == kPlatformWindows9x && os.major == 4 && (os.minor == 0 || os.minor == 10);
    if (windows95or98 && (flags & LinkAllUsers)) {
        const String userPrograms = VariableValue(L"SMProgramsDir");
        // CreateLink fills secondPath even when it fails, so it is emptied again. The result
        // speaks for the first link only.
        if (!SamePathW(userPrograms, programs) &&
            !CreateLink(CombineW(userPrograms, name), target, arguments, workingDir, icon, 0, secondPath))
            secondPath.Free();
    }
    return created;
}
