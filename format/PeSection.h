#pragma once
// Finds the ".setup" section in a PE file.

#include "format/Bytes.h"
#include "format/Codes.h"
#include "format/PeLayout.h"

#include <cstdint>

namespace format {

struct SetupSection {
    uint32_t tableEnd() const { return tableOffset + sectionCount * kSectionEntrySize; }
    // The bytes of the section that the loader maps from the file: its raw
    // data, no further than its virtual size (0 means the raw size).
    uint32_t mappedSize() const { return virtualSize != 0 && virtualSize < rawSize ? virtualSize : rawSize; }

    uint32_t peOffset = 0;  // u16 at file offset 60
    uint16_t sectionCount = 0;
    uint32_t tableOffset = 0;     // file offset of the section table
    uint32_t entryOffset = 0;     // file offset of the ".setup" entry in it
    uint32_t virtualAddress = 0;  // the archive starts at load address + this
    uint32_t rawSize = 0;
    uint32_t rawOffset = 0;  // file offset of the section's bytes
    uint32_t virtualSize = 0;
};

// `head` is the start of the file (at least its headers), `fileSize` its
// whole length. Codes: 43, 44, NoInstallationData, 9, 10.
Code locateSetupSection(ByteView head, uint64_t fileSize, SetupSection& section);

}  // namespace format
