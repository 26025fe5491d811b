/*
 * Makes room for one more section behind the existing ones of a PE image, in two steps.
 * planAppendedSection does the checking and works out the offsets; withAppendedSection relies on
 * them unchecked, so it must get the same stub and a placement from a successful plan. The image
 * it returns ends where the new section's raw data begins, so those bytes have to follow it.
 */
#include "format/PeEditor.h"

#include "format/ByteWriter.h"
#include "format/PeLayout.h"

#include <algorithm>
#include <cstring>

namespace format {

namespace {

// The sum is formed in 64 bits, so adding the alignment to a 32-bit value cannot wrap. With
// alignment 512, 1000 becomes 1024 and 1024 stays. The alignment must not be zero.
uint32_t alignUp(uint64_t value, uint32_t alignment)
{
    return static_cast<uint32_t>((value + alignment - 1) / alignment * alignment);
}

// Zero needs its own test: it would pass the bit test and then be a divisor in alignUp.
bool isPowerOfTwo(uint32_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

}  // namespace

bool planAppendedSection(ByteView stub, SectionPlacement& placement, std::string& error)
{
    // 64 bytes are the least that hold the four bytes read at offset 60.
    if (stub.size() < 64 || stub[0] != 'M' || stub[1] != 'Z') {
        error = "the stub is not an executable (no MZ header)";
        return false;
    }
    const uint32_t pe = loadU32(stub, kPeOffsetField);
    // The order matters: `pe` is compared first so that the subtraction cannot wrap. The 88 bytes
    // asked for cover the header fields read or updated at fixed offsets below.
    if (pe > stub.size() || stub.size() - pe < kHeadersSizeField + 4 || loadU32(stub, pe) != kPeSignature) {
        error = "the stub has no PE header";
        return false;
    }
    const uint16_t count = loadU16(stub, pe + kSectionCountField);
    const uint32_t table = sectionTableOffset(pe, loadU16(stub, pe + kOptionalHeaderSizeField));
    // With the PE header at 128, an optional header of 224 bytes and 3 sections, the table starts
    // at 376 and ends at 496.
    const uint32_t tableEnd = table + count * kSectionEntrySize;
    if (tableEnd > stub.size()) {
        error = "the stub's section table runs past its end";
        return false;
    }
    placement.peOffset = pe;
    placement.entryOffset = tableEnd;
    placement.fileAlignment = loadU32(stub, pe + kFileAlignmentField);
    placement.sectionAlignment = loadU32(stub, pe + kSectionAlignmentField);
    if (!isPowerOfTwo(placement.fileAlignment) || !isPowerOfTwo(placement.sectionAlignment)) {
        error = "the stub's section or file alignment is not a power of two";
        return false;
    }

    // Headers may grow up to the declared header size or the first section's raw data, whichever
    // comes first. The file end starts at the stub's size, so bytes behind the last section are
    // kept in front of the new one.
    uint64_t headerRoom = loadU32(stub, pe + kHeadersSizeField);
    uint64_t imageEnd = 0;
    uint64_t fileEnd = stub.size();
    for (uint32_t entry = table; entry < tableEnd; entry += kSectionEntrySize) {
        const uint32_t virtualSize = loadU32(stub, entry + kSectionVirtualSizeField);
        const uint32_t rawSize = loadU32(stub, entry + kSectionRawSizeField);
        const uint32_t rawOffset = loadU32(stub, entry + kSectionRawOffsetField);
        imageEnd = std::max<uint64_t>(imageEnd, uint64_t{loadU32(stub, entry + kSectionVirtualAddressField)} +
                                                    std::max(virtualSize, rawSize));
        // A section without raw data takes no room in the file; its offset may be 0, which would
        // leave no header room at all.
        if (rawSize != 0) {
            headerRoom = std::min<uint64_t>(headerRoom, rawOffset);
            fileEnd = std::max<uint64_t>(fileEnd, uint64_t{rawOffset} + rawSize);
        }
    }
    // A table ending at 496 needs 536 bytes for another entry: too many for 512 bytes of headers,
    // fine for 1024.
    if (tableEnd + kSectionEntrySize > headerRoom) {
        error = "the stub's headers have no room for one more section entry";
        return false;
    }
    placement.rawOffset = alignUp(fileEnd, placement.fileAlignment);
    placement.virtualAddress = alignUp(imageEnd, placement.sectionAlignment);
    return true;
}

Bytes withAppendedSection(ByteView stub, const SectionPlacement& placement, std::string_view name,
                          uint32_t rawSize, uint32_t virtualSize)
{
    Bytes image(stub.begin(), stub.end());
    // The planned offset was rounded up from at least the stub's size, so this pads.
    image.resize(placement.rawOffset, 0);

    const uint32_t pe = placement.peOffset;
    const uint32_t entry = placement.entryOffset;
    // Clears the whole entry first, so a short name is padded with zeros and the fields not set
    // below are 0.
    std::fill_n(image.begin() + entry, kSectionEntrySize, 0);
    std::memcpy(image.data() + entry, name.data(), std::min<size_t>(name.size(), kSectionNameSize));
    storeU32(image, entry + kSectionVirtualSizeField, virtualSize);
    storeU32(image, entry + kSectionVirtualAddressField, placement.virtualAddress);
    storeU32(image, entry + kSectionRawSizeField, rawSize);
    storeU32(image, entry + kSectionRawOffsetField, placement.rawOffset);
    storeU32(image, entry + kSectionCharacteristicsField, kInitializedReadableData);

    storeU16(image, pe + kSectionCountField,
             static_cast<uint16_t>(loadU16(image, pe + kSectionCountField) + 1));
    storeU32(image, pe + kInitializedDataSizeField, loadU32(image, pe + kInitializedDataSizeField) + rawSize);
    // Both terms are multiples of the section alignment: address 0x5000 and virtual size 0x1234
    // with alignment 0x1000 give 0x7000.
    storeU32(image, pe + kImageSizeField,
             placement.virtualAddress + alignUp(virtualSize, placement.sectionAlignment));
    return image;
}

}  // namespace format
