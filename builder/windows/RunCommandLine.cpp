// palisade-run-command.exe FILE: runs the command line held in FILE (UTF-8)
// exactly as written, as Windows runs an Uninstall entry's command: the
// whole line handed to CreateProcessW, without any re-quoting. Waits for
// the program and ends with its exit code (255 when it cannot start).
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count != 2) {
        std::fprintf(stderr, "usage: palisade-run-command FILE (FILE holds one command line in UTF-8)\n");
        return 255;
    }
    HANDLE file =
        CreateFileW(arguments[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "palisade-run-command: cannot open the command file (error %lu)\n",
                     GetLastError());
        return 255;
    }
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
        bytes.pop_back();
    std::wstring line(bytes.size() + 1, L'\0');
    int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), line.data(),
                                     static_cast<int>(line.size()));
    line.resize(static_cast<size_t>(length));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "palisade-run-command: cannot start the command (error %lu)\n", GetLastError());
        return 255;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 255;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
