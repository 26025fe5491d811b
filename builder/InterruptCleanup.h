#pragma once
// Temporary files that an interrupted build (Ctrl+C, SIGTERM) must not leave
// behind: the signal handler removes every file still registered, then lets
// the signal end the program as it would have.
#include <filesystem>

void installInterruptCleanup();
void registerTemporaryFile(const std::filesystem::path& path);
void unregisterTemporaryFile(const std::filesystem::path& path);
