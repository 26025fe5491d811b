// Where a file record goes: its kind's base folder, the uninstall data
// folder, or the record's own target folder or full target path.
#pragma once

#include "core/String.h"
#include "format/FileRecord.h"

struct FileTarget {
    String path;  // wide
    // A target folder chose the directory: its chain is created and recorded.
    bool directoryFromTargetFolder = false;
    // The name was joined to the kind's own base folder (no target folder,
    // not the uninstall data folder).
    bool inKindBaseFolder = false;
};

FileTarget TargetPathOf(const format::FileRecordFields& record);
