#pragma once
// Writes the installer file for a build plan: the stub with the ".setup"
// section appended, holding the header, the script and the data area. File
// contents are streamed through the block pipeline, so memory stays bounded
// whatever the product's size. The output appears only when complete.
#include "builder/BuildPlan.h"

#include "format/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

struct BuildStatistics {
    size_t files = 0;
    uint64_t contentBytes = 0;   // uncompressed
    uint64_t dataAreaBytes = 0;  // stored
    size_t blocks = 0;
    uint64_t installerBytes = 0;
};

// Called after each file's content went into the record stream.
using FileProgress = std::function<void(size_t filesDone, uint64_t bytesDone)>;

bool writeInstallerFile(const BuildPlan& plan, format::ByteView stub, const std::filesystem::path& output,
                        const FileProgress& progress, BuildStatistics& statistics, std::string& error);
