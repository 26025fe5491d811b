// A child process for the process and mutex tests. Modes:
//   show-window          exits with the window state it was given, 100 for none
//   cwd-is <folder>      exits 0 when the current folder is <folder>, else 1
//   handle <value>       exits 0 when <value> is an event handle it may set, else 1
//   hold-mutex <name> <ready event> <quit event>
//                        owns the named mutex, sets the ready event, waits for
//                        the quit event and ends without releasing the mutex
//   pause <ms>           exits 0 after ms milliseconds
//   sleep                waits until it is terminated
#include <cwchar>

#include "core/Win32.h"

namespace {

int GivenWindowState()
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : 100;
}

int CurrentFolderIs(const wchar_t* expected)
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, folder);
    return length > 0 && length <= MAX_PATH && lstrcmpiW(folder, expected) == 0 ? 0 : 1;
}

int CanSetEvent(const wchar_t* value)
{
    const HANDLE event = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(std::wcstoul(value, nullptr, 10)));
    return SetEvent(event) ? 0 : 1;
}

int HoldMutex(const wchar_t* name, const wchar_t* readyName, const wchar_t* quitName)
{
    const HANDLE mutex = CreateMutexW(nullptr, TRUE, name);
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS)
        return 2;
    const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, readyName);
    const HANDLE quit = OpenEventW(SYNCHRONIZE, FALSE, quitName);
    if (!ready || !quit || !SetEvent(ready))
        return 3;
    WaitForSingleObject(quit, INFINITE);
    ExitProcess(0);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 2 && std::wcscmp(argv[1], L"show-window") == 0)
        return GivenWindowState();
    if (argc == 3 && std::wcscmp(argv[1], L"cwd-is") == 0)
        return CurrentFolderIs(argv[2]);
    if (argc == 3 && std::wcscmp(argv[1], L"handle") == 0)
        return CanSetEvent(argv[2]);
    if (argc == 5 && std::wcscmp(argv[1], L"hold-mutex") == 0)
        return HoldMutex(argv[2], argv[3], argv[4]);
    if (argc == 3 && std::wcscmp(argv[1], L"pause") == 0) {
        Sleep(std::wcstoul(argv[2], nullptr, 10));
        return 0;
    }
    if (argc == 2 && std::wcscmp(argv[1], L"sleep") == 0)
        Sleep(INFINITE);
    return 100;
}
