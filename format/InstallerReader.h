#pragma once
// Reads a whole installer file the way the engine does, in the engine's
// order: section, header and script, script fields (with the script checksum
// after field 6), uninstaller image, data area, every record, end checks.
// For tools that hold the file in memory (inspection, fuzzing, tests).

#include "format/ArchiveHeader.h"
#include "format/Bytes.h"
#include "format/Codes.h"
#include "format/FileRecord.h"
#include "format/PeSection.h"
#include "format/Script.h"

#include <vector>

namespace format {

struct InstallerContents {
    SetupSection section;
    ArchiveHeader header;
    Script script;
    Bytes uninstallerImage;
    std::vector<FileRecord> files;
};

// Code::Ok, or the first failure; `contents` holds what was read up to it.
Code readInstaller(ByteView file, InstallerContents& contents);

}  // namespace format
