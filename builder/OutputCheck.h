#pragma once
// The installer a build writes must not take the place of anything the
// build reads, nor appear where it cannot be written.
#include "builder/BuildPlan.h"

#include <filesystem>
#include <optional>
#include <string>

// Why output cannot be written, or nothing. A read-only output is replaced
// only with force (and is then made writable).
std::optional<std::string> outputProblem(const std::filesystem::path& output,
                                         const std::filesystem::path& project,
                                         const std::filesystem::path& stub, const BuildPlan& plan,
                                         bool force);
