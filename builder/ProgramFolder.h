#pragma once
#include <filesystem>

// The folder of this program: the engine and the trial's helper are
// installed beside it.
std::filesystem::path programFolder();
