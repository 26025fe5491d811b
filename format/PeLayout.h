#pragma once
// Offsets of the PE fields the archive touches, relative to the PE header
// ("PE\0\0") or to a section table entry.

#include <cstdint>

namespace format {

constexpr uint32_t kPeOffsetField = 60;  // u16 in the DOS header
constexpr uint32_t kPeSignature = 0x00004550;

constexpr uint32_t kSectionCountField = 6;         // u16
constexpr uint32_t kOptionalHeaderSizeField = 20;  // u16
constexpr uint32_t kOptionalHeaderStart = 24;
constexpr uint32_t kInitializedDataSizeField = 32;
constexpr uint32_t kSectionAlignmentField = 56;
constexpr uint32_t kFileAlignmentField = 60;
constexpr uint32_t kImageSizeField = 80;
constexpr uint32_t kHeadersSizeField = 84;
constexpr uint32_t kStubChecksumStart = 92;  // first byte after the PE checksum

constexpr uint32_t kSectionEntrySize = 40;
constexpr uint32_t kSectionNameSize = 8;
constexpr uint32_t kSectionVirtualSizeField = 8;
constexpr uint32_t kSectionVirtualAddressField = 12;
constexpr uint32_t kSectionRawSizeField = 16;
constexpr uint32_t kSectionRawOffsetField = 20;
constexpr uint32_t kSectionCharacteristicsField = 36;
constexpr uint32_t kInitializedReadableData = 0x40000040;

// The largest image the system's loader maps, as measured under Wine: at
// the base 0x400000 an image must end below Wine's own loader at 0x7D000000
// (0x7CC00000 bytes load, one page more does not).
constexpr uint32_t kLargestLoadableImage = 0x7CC00000;

constexpr uint32_t sectionTableOffset(uint32_t peOffset, uint16_t optionalHeaderSize)
{
    return peOffset + kOptionalHeaderStart + optionalHeaderSize;
}

}  // namespace format
