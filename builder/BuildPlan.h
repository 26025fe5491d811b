#pragma once
// Everything a build needs, as read from the project: the script, the
// archive flags and the list of files to pack, each with its record fields.
#include "builder/Diagnostics.h"
#include "format/FileRecord.h"
#include "format/Script.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct PlannedFile {
    std::filesystem::path source;  // content is read from here while building
    uint64_t size = 0;             // at planning time; re-checked while reading
    bool link = false;             // source is a link to the file read
    format::FileRecord record;     // every field but the content
    SourcePosition origin;         // the [[files]] entry it came from
};

struct BuildPlan {
    format::Script script;
    uint32_t archiveFlags = 0;                        // `ProductFlags2`
    std::optional<std::array<uint8_t, 8>> cipherKey;  // with archive flag bit 12
    std::vector<PlannedFile> files;
    std::vector<std::filesystem::path> assets;  // every other file the build reads (icons, texts)
    std::filesystem::path defaultOutput;        // "<name>-setup.exe" beside the project
    std::vector<std::string> signCommand;       // [build] sign, with {input} and {output}
    int compressionLevel = 6;
    uint32_t blockSize = 1u << 20;
};
