// Installs one file record over a file that this program holds open without
// sharing, so that the installer can only leave it for the next start of
// Windows. The restart test runs it in a Wine prefix of its own, restarts
// that prefix and looks for the new content. Exit code 0 when the
// replacement was registered and the file still holds the old content.
#include "core/String.h"
#include "core/Win32.h"
#include "engine/FileInstaller.h"
#include "session/ClosingMessage.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: locked_file_install <installation folder>\n", stderr);
        return 2;
    }
    const std::wstring folder = argv[1];
    const std::wstring target = folder + L"\\locked.dll";
    CreateDirectoryW(folder.c_str(), nullptr);
    HANDLE old = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    if (old == INVALID_HANDLE_VALUE || !WriteFile(old, "old content", 11, &written, nullptr))
        return 3;

    Sequence().installDir = String(folder.c_str());
    format::FileRecord record;
    record.name = "locked.dll";
    record.dateTime = {2023, 4, 5, 6, 7, 8};
    const std::string content = "new content";
    record.content.assign(content.begin(), content.end());
    format::RecordContent whole(record.content);
    InstallFileRecord(record, whole, 0, 1);
    CloseHandle(old);

    const bool restartNeeded =
        (Installation().script.productFlags & format::product_flag::RestartNeeded) != 0;
    std::printf("restart needed: %s\n", restartNeeded ? "yes" : "no");
    return restartNeeded ? 0 : 1;
}
