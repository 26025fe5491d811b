/*
 * Passes a writable copy of the command line to CreateProcessA and closes both handles at once, so
 * true means only that the start succeeded.
 */
#include "tests/support/UnixCommand.h"

#include <windows.h>

bool StartUnixCommand(const std::string& commandLine)
{
    std::string line = commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
