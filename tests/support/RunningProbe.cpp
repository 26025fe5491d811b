/*
 * Starts the probe, polls for its window until it turns up or the attempts run out, and keeps the
 * process handles for the destructor to release. A failed start leaves handle and window null,
 * which the other methods allow for.
 */
#include "tests/support/RunningProbe.h"

#include "tests/support/ProgramRun.h"

RunningProbe::RunningProbe(const std::wstring& windowClass, const std::wstring& watchedFile)
{
    std::wstring line =
        L"\"" + WindowsPath(PALISADE_WINDOW_PROBE) + L"\" \"" + windowClass + L"\" \"" + watchedFile + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process_))
        return;
    for (int i = 0; i < 200 && !window_; ++i) {
        window_ = FindProcessWindow(process_.dwProcessId, windowClass);
        if (!window_)
            Sleep(100);
    }
}

RunningProbe::~RunningProbe()
{
    if (!process_.hProcess)
        return;
    // A wait of zero only asks whether the probe still runs; one that has ended keeps its own exit
    // code.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(process_.hProcess, 99);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
}

DWORD RunningProbe::ExitCodeWithin(DWORD ms)
{
    DWORD code = STILL_ACTIVE;
    if (process_.hProcess && WaitForSingleObject(process_.hProcess, ms) == WAIT_OBJECT_0)
        GetExitCodeProcess(process_.hProcess, &code);
    return code;
}
