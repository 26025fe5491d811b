/*
 * Runs programs from a test in two ways. RunProgram starts one, polls until it ends and answers
 * the dialogs it shows on the way. StartProgram returns at once with a running process, which the
 * test can watch through FindProcessWindow and must hand to AwaitExit. Windows are found by going
 * through the top-level ones and comparing process ids, with a struct passed through the
 * callback's LPARAM to carry the result back.
 */
#include "tests/support/ProgramRun.h"

#include <set>

namespace {

struct Search {
    DWORD processId;
    std::vector<HWND> found;
};

// Gathers the handles only; RunProgram reads and answers them after the enumeration. "#32770" is
// the system's class for dialogs and message boxes.
BOOL CALLBACK CollectDialogs(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    // The progress page is no box to answer: it stays while the run works.
    if (owner == search->processId && IsWindowVisible(window) && std::wstring(className) == L"#32770" &&
        !FindWindowExW(window, nullptr, L"msctls_progress32", nullptr))
        search->found.push_back(window);
    return TRUE;
}

std::wstring WindowText(HWND window)
{
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    // The returned count drops the terminating zero and covers a text that became shorter after
    // its length was asked.
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

// A message box shows its text in a static control with id 0xFFFF.
SeenDialog ReadDialog(HWND dialog)
{
    SeenDialog seen;
    seen.caption = WindowText(dialog);
    if (HWND text = GetDlgItem(dialog, 0xFFFF))
        seen.text = WindowText(text);
    return seen;
}

// Refers to the caller's class name without copying it, so it must not outlive the call that made
// it.
struct ClassSearch {
    DWORD processId;
    const std::wstring& windowClass;
    HWND found;
};

// Stops at the first window of the process with that class, visible or not.
BOOL CALLBACK FindClassWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<ClassSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[256] = {};
    GetClassNameW(window, className, 256);
    if (owner != search->processId || search->windowClass != className)
        return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

// The result's started flag stays unset when the process cannot be created. The calling thread is
// busy until the program ends or the time is up.
ProgramResult RunProgram(const std::wstring& commandLine, const DialogAnswer& answer, DWORD timeoutMs)
{
    ProgramResult result;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets a copy.
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return result;
    result.started = true;
    CloseHandle(process.hThread);

    std::set<HWND> answered;
    DWORD waited = 0;
    // The wait is also the pace of the polling: while the program runs, its dialogs are looked for
    // about every 50 ms.
    while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT) {
        waited += 50;
        if (waited >= timeoutMs) {
            result.timedOut = true;
            TerminateProcess(process.hProcess, 0xDEAD);
            // TerminateProcess does not wait for the end, so this gives the process time to go
            // before its exit code is read.
            WaitForSingleObject(process.hProcess, 5000);
            break;
        }
        Search search{process.dwProcessId, {}};
        EnumWindows(CollectDialogs, reinterpret_cast<LPARAM>(&search));
        for (HWND dialog : search.found) {
            // A dialog may still be on the screen at the next look; without this it would be
            // recorded and answered twice.
            if (answered.count(dialog))
                continue;
            answered.insert(dialog);
            SeenDialog seen = ReadDialog(dialog);
            result.dialogs.push_back(seen);
            // Without an answer function every dialog gets OK.
            int button = answer ? answer(seen) : IDOK;
            // Posted, not sent, so that the loop and its timeout go on even if the dialog is slow
            // to react. The message is the one a click on the button would cause.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        }
    }
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hProcess);
    return result;
}

// The process handle passes to the caller, and AwaitExit closes it. When the start fails, the
// program comes back as it was constructed.
StartedProgram StartProgram(const std::wstring& commandLine)
{
    StartedProgram program;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return program;
    CloseHandle(process.hThread);
    program.processId = process.dwProcessId;
    program.mainThreadId = process.dwThreadId;
    program.process = process.hProcess;
    return program;
}

// Ends the program's use in any case: after a timeout the process is terminated and STILL_ACTIVE
// returned in place of an exit code. The handle is closed and cleared, so a second call has
// nothing to wait for.
DWORD AwaitExit(StartedProgram& program, DWORD timeoutMs)
{
    DWORD exitCode = STILL_ACTIVE;
    if (WaitForSingleObject(program.process, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(program.process, &exitCode);
    else
        TerminateProcess(program.process, 1);
    CloseHandle(program.process);
    program.process = nullptr;
    return exitCode;
}

HWND FindProcessWindow(DWORD processId, const std::wstring& windowClass)
{
    ClassSearch search{processId, windowClass, nullptr};
    EnumWindows(FindClassWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Wine shows the Unix root as drive Z:, so "/tmp/a" becomes "Z:\tmp\a". The path must be absolute,
// or the result would depend on the drive's current folder.
std::wstring WindowsPath(const char* unixPath)
{
    std::wstring path = L"Z:" + Widen(unixPath);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

std::wstring Widen(const std::string& text)
{
    // MultiByteToWideChar fails for a length of 0, so an empty text is answered here.
    if (text.empty())
        return {};
    // The first call only counts. With an explicit length no terminating zero is included, so n is
    // exactly the length of the result.
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}
