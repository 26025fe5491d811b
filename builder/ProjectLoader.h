#pragma once
#include "builder/BuildPlan.h"
#include "builder/Diagnostics.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

struct LoadOptions {
    // SOURCE_DATE_EPOCH: caps file dates and dates the uninstaller.
    std::optional<int64_t> sourceDateEpoch;
    // --define NAME=VALUE, put in for ${NAME}.
    std::map<std::string, std::string> defines;
    // The installer to be written; empty: "<name>-setup.exe" beside the project.
    std::filesystem::path output;
};

// Reads and checks a project file and everything it names (files, icons,
// texts). On failure every problem found is in diagnostics; warnings are
// there after a success too.
std::optional<BuildPlan> loadProject(const std::filesystem::path& projectFile, const LoadOptions& options,
                                     Diagnostics& diagnostics);
