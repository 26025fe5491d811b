#pragma once
#include "builder/BuildPlan.h"
#include "builder/Diagnostics.h"

#include <cstdint>
#include <filesystem>
#include <optional>

// Reads and checks a project file and everything it names (files, icons,
// texts). sourceDateEpoch (SOURCE_DATE_EPOCH) caps file dates and dates the
// uninstaller. On failure every problem found is in diagnostics.
std::optional<BuildPlan> loadProject(const std::filesystem::path& projectFile, Diagnostics& diagnostics,
                                     std::optional<int64_t> sourceDateEpoch);
