// Where a test program puts the installers it crafts: the folder
// PALISADE_TEST_OUTPUT of the build tree (defined by the program), known by
// its Windows and its Unix path.
#pragma once

#include "tests/support/ProgramRun.h"

#include <string>

inline std::wstring CraftedPath(const std::wstring& name)
{
    CreateDirectoryW(WindowsPath(PALISADE_TEST_OUTPUT).c_str(), nullptr);
    return WindowsPath(PALISADE_TEST_OUTPUT) + L"\\" + name;
}

// Names of the tests are ASCII.
inline std::string UnixCraftedPath(const std::wstring& name)
{
    return std::string(PALISADE_TEST_OUTPUT) + "/" + std::string(name.begin(), name.end());
}
