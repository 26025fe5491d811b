/*
 * Finds the running program's folder from its module path on Windows and from the link
 * /proc/self/exe elsewhere, with the current folder as fallback.
 */
#include "builder/ProgramFolder.h"

#ifdef _WIN32
#include <windows.h>
#endif

std::filesystem::path programFolder()
{
#ifdef _WIN32
    wchar_t path[32768];
    DWORD length = GetModuleFileNameW(nullptr, path, 32768);
    // A length equal to the buffer size means the path was cut off, so it counts as a failure like
    // 0.
    return length == 0 || length == 32768 ? std::filesystem::path(".")
                                          : std::filesystem::path(path).parent_path();
#else
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(".") : self.parent_path();
#endif
}
