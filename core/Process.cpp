/*
 * Launches a command line through CreateProcessW and reports the outcome as one unsigned value: an
 * exit code or one of two reserved results. RunProcess resets the last error, rejects an empty
 * line and turns exceptions into a result, while Launch translates the flags, picks the folder,
 * starts the process and waits if asked. The last error carries the reason when a start fails.
 */
#include "core/Process.h"

#include "core/FileErrors.h"
#include "core/ProgramPath.h"
#include "core/WindowMessages.h"

namespace {

constexpr DWORD kMessageSliceMs = 75;
constexpr DWORD kUnexpectedFailure = 1124;

// Maximized wins over minimized, and minimized over hidden. With none of them STARTF_USESHOWWINDOW
// stays clear, so the system ignores wShowWindow.
void ChooseWindowState(unsigned flags, STARTUPINFOW& startup)
{
    WORD show;
    if (flags & RunMaximized)
        show = SW_SHOWMAXIMIZED;
    else if (flags & RunMinimized)
        show = SW_SHOWMINIMIZED;
    else if (flags & RunHidden)
        show = SW_HIDE;
    else
        return;
    startup.dwFlags |= STARTF_USESHOWWINDOW;
    startup.wShowWindow = show;
}

// The system takes one priority class: asking for high or idle replaces normal.
DWORD CreationFlags(unsigned flags)
{
    DWORD creation = NORMAL_PRIORITY_CLASS;
    if (flags & RunHighPriority)
        creation = HIGH_PRIORITY_CLASS;
    else if (flags & RunIdlePriority)
        creation = IDLE_PRIORITY_CLASS;
    if (flags & RunNewConsole)
        creation |= CREATE_NEW_CONSOLE;
    return creation;
}

// The folder part of the command line's program, when that folder exists.
String ProgramFolderOf(const String& commandLine)
{
    // For "C:\Tools\a.exe" /x the program token still has its quotes. The leading one is stripped
    // here; the closing one goes away with the file name at the cut.
    String folder = CommandLineProgram(commandLine);
    folder.StripPrefixCharW(L'"');
    if (!folder.CutAtLastW(L'\\'))
        folder.Free();
    if (!folder.IsEmpty()) {
        const DWORD attributes = GetFileAttributesW(folder.DataW());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            folder.Free();
    }
    return folder;
}

void WaitForEnd(HANDLE process, bool dispatchMessages)
{
    if (!dispatchMessages) {
        WaitForSingleObject(process, INFINITE);
        return;
    }
    // Each 75 ms timeout gives pending messages a turn; the end of the process, or a failed wait,
    // leaves the loop at once.
    while (WaitForSingleObject(process, kMessageSliceMs) == WAIT_TIMEOUT)
        ProcessPendingMessages();
}

void ShowStartFailure(const String& commandLine, DWORD error)
{
    String text;
    text.AssignW(L"Unable to create process:\r\n");
    text.Append(commandLine);
    text.AppendW(L"\r\n\r\n");
    text.Append(SystemErrorTextW(error));
    MessageBoxW(nullptr, text.DataW(), L"Error", MB_OK | MB_ICONERROR);
}

unsigned Launch(const String& commandLine, unsigned flags, const String& givenFolder)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    ChooseWindowState(flags, startup);

    String folder = givenFolder;
    // A folder given by the caller takes precedence over the program's own.
    if ((flags & RunInProgramFolder) && folder.IsEmpty())
        folder = ProgramFolderOf(commandLine);

    String writableLine = commandLine;  // CreateProcessW may write into it
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, writableLine.PtrAtW(0), nullptr, nullptr, (flags & RunInheritHandles) != 0,
                        CreationFlags(flags), nullptr, folder.IsEmpty() ? nullptr : folder.DataW(), &startup,
                        &process)) {
        // Saved before the message box, whose own calls can overwrite the last error.
        const DWORD error = GetLastError();
        if (flags & RunErrorBox)
            ShowStartFailure(commandLine, error);
        SetLastError(error);
        return RunNotStarted;
    }

    // Stays the result without RunWait, or when the exit code cannot be read.
    unsigned result = RunNoExitCode;
    if (flags & RunWait) {
        WaitForEnd(process.hProcess, (flags & RunDispatchMessages) != 0);
        DWORD exitCode;
        if (GetExitCodeProcess(process.hProcess, &exitCode))
            result = exitCode;
    }
    // Closing the handles does not end the process; it merely gives up this side's references.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

}  // namespace

unsigned RunProcess(const String& commandLine, unsigned flags, const String& folder)
{
    // An empty command line thus returns RunNotStarted with ERROR_SUCCESS, which tells it apart
    // from a failed start.
    SetLastError(ERROR_SUCCESS);
    if (commandLine.LengthW() == 0)
        return RunNotStarted;
    try {
        return Launch(commandLine, flags, folder);
    } catch (...) {
        SetLastError(kUnexpectedFailure);
        return RunNotStarted;
    }
}

bool TerminateProcessOf(HANDLE process, unsigned exitCode)
{
    return TerminateProcess(process ? process : GetCurrentProcess(), exitCode) != 0;
}
