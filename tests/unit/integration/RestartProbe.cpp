// Schedules a file move for the next restart, then asks Windows for the
// restart that ends an installation. Prints "restart=1" when the request was
// accepted.
#include "core/Win32.h"
#include "integration/RestartDecision.h"

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fputs("usage: restart_probe <file> <new name>\n", stderr);
        return 2;
    }
    if (!MoveFileExW(argv[1], argv[2], MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING)) {
        std::printf("schedule-failed=%lu\n", GetLastError());
        return 1;
    }
    const bool accepted = RestartAfterInstallation();
    std::printf("restart=%d error=%lu\n", accepted ? 1 : 0, accepted ? 0 : GetLastError());
    std::fflush(stdout);
    return accepted ? 0 : 1;
}
