#pragma once
// `palisade-build inspect`: reads an installer the way the engine does and
// lists what it holds, verifying every check and checksum on the way.
#include <cstdio>
#include <filesystem>

// Returns the process exit code: 0 when the installer is sound, the
// corrupt-archive code when it is damaged, 1 when it cannot be read or holds
// no archive.
int inspectInstaller(const std::filesystem::path& installer, std::FILE* out, bool json);
