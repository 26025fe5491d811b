/*
 * Walks from the DOS header to the PE header and on through the section table until an entry bears
 * the setup section's name. Every read is preceded by a range check against `head`, and each stage
 * has its own failure code. The first entry with the name decides the result; later ones are not
 * looked at.
 */
#include "format/PeSection.h"

#include "format/ByteWriter.h"
#include "format/PeLayout.h"

#include <cstring>

namespace format {

namespace {

// 64-bit arithmetic keeps a large offset from wrapping round to a small one.
bool readable(ByteView head, uint64_t offset, uint64_t size)
{
    return offset + size <= head.size();
}

// The name field has no terminator when all eight bytes are used; the ninth byte here stays zero
// and supplies it.
bool isSetupName(ByteView head, size_t entry)
{
    char name[kSectionNameSize + 1] = {};
    std::memcpy(name, head.data() + entry, kSectionNameSize);
    return kSectionName == name;
}

}  // namespace

Code locateSetupSection(ByteView head, uint64_t fileSize, SetupSection& section)
{
    if (!readable(head, kPeOffsetField, 2))
        return Code::PeOffsetOutOfRange;
    const uint32_t peOffset = loadU16(head, kPeOffsetField);
    if (peOffset < kMinPeOffset || peOffset > kMaxPeOffset)
        return Code::PeOffsetOutOfRange;

    if (!readable(head, peOffset + kSectionCountField, 2))
        return Code::SectionCountOutOfRange;
    const uint16_t count = loadU16(head, peOffset + kSectionCountField);
    if (count < kMinSectionCount || count > kMaxSectionCount)
        return Code::SectionCountOutOfRange;

    if (!readable(head, peOffset + kOptionalHeaderSizeField, 2))
        return Code::NoInstallationData;
    const uint32_t table = sectionTableOffset(peOffset, loadU16(head, peOffset + kOptionalHeaderSizeField));
    for (uint32_t index = 0; index < count; ++index) {
        const uint32_t entry = table + index * kSectionEntrySize;
        // A table cut short by the end of `head` counts as one without the section.
        if (!readable(head, entry, kSectionEntrySize))
            break;
        if (!isSetupName(head, entry))
            continue;

        // Filled in before the offset is judged, so the caller has the entry's values with the two
        // failures below as well.
        section.peOffset = peOffset;
        section.sectionCount = count;
        section.tableOffset = table;
        section.entryOffset = entry;
        section.virtualSize = loadU32(head, entry + kSectionVirtualSizeField);
        section.virtualAddress = loadU32(head, entry + kSectionVirtualAddressField);
        section.rawSize = loadU32(head, entry + kSectionRawSizeField);
        section.rawOffset = loadU32(head, entry + kSectionRawOffsetField);
        if (section.rawOffset == 0)
            return Code::SectionRawOffsetZero;
        // An offset equal to the file size passes and means no bytes. The raw size is not compared
        // with the file here.
        if (section.rawOffset > fileSize)
            return Code::SectionUnreachable;
        return Code::Ok;
    }
    return Code::NoInstallationData;
}

}  // namespace format
