#pragma once
// Adds one section after the last one of a PE image: its table entry, its
// place in the file (PointerToRawData aligned to FileAlignment) and in memory
// (VirtualAddress aligned to SectionAlignment), SizeOfImage and
// SizeOfInitializedData updated.

#include "format/Bytes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace format {

struct SectionPlacement {
    uint32_t peOffset = 0;
    uint32_t entryOffset = 0;  // file offset of the new table entry
    uint32_t rawOffset = 0;    // where the section's bytes start in the file
    uint32_t virtualAddress = 0;
    uint32_t fileAlignment = 0;
    uint32_t sectionAlignment = 0;
};

// Checks that `stub` is a PE image with room in its headers for one more
// section entry and plans the new section. False with `error` set otherwise.
bool planAppendedSection(ByteView stub, SectionPlacement& placement, std::string& error);

// The stub up to the new section's raw data (zero padding after the stub's
// own bytes), with the entry written and the header fields updated.
Bytes withAppendedSection(ByteView stub, const SectionPlacement& placement, std::string_view name,
                          uint32_t rawSize, uint32_t virtualSize);

}  // namespace format
