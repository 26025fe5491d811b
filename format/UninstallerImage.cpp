/*
 * Builds the uninstaller's bytes from the installer's file: it compares the stub checksum if the
 * flags ask for it, then copies the file whole or cuts the section out. The cut joins the bytes
 * around the section and corrects the headers inside the joined copy. The bounds are checked
 * before the output is touched, so on a failing code `image` keeps what it held.
 */
#include "format/UninstallerImage.h"

#include "format/ByteWriter.h"
#include "format/Checksum.h"
#include "format/PeLayout.h"

#include <algorithm>

namespace format {

namespace {

// The stub must hold its own headers, the whole section table included.
bool stubHoldsHeaders(const SetupSection& section)
{
    const uint32_t headerFieldsEnd = section.peOffset + kStubChecksumStart;
    // Both ends count, since the strip writes to header fields as well as table slots and indexes
    // them without further checks.
    return std::max(section.tableEnd(), headerFieldsEnd) <= section.rawOffset;
}

}  // namespace

uint32_t stubChecksum(ByteView file, const SetupSection& section)
{
    const size_t start = static_cast<size_t>(section.peOffset) + kStubChecksumStart;
    const size_t end = std::min<size_t>(section.rawOffset, file.size());
    // A range that is empty or runs backwards gives the checksum of no bytes, which keeps `end -
    // start` from wrapping.
    return start < end ? checksum(file.subspan(start, end - start)) : checksum({});
}

Code stripSetupSection(ByteView file, const SetupSection& section, Bytes& image)
{
    if (section.rawOffset > file.size() || !stubHoldsHeaders(section))
        return Code::StubUnreadable;
    // Added in 64 bits, so that a large offset and size cannot wrap round and pass the file size
    // test.
    const uint64_t sectionEnd = static_cast<uint64_t>(section.rawOffset) + section.rawSize;
    if (sectionEnd > file.size())
        return Code::AfterSectionUnreadable;
    return stripSetupSection(file.first(section.rawOffset), file.subspan(static_cast<size_t>(sectionEnd)),
                             section, image);
}

Code stripSetupSection(ByteView stub, ByteView afterSection, const SetupSection& section, Bytes& image)
{
    if (stub.size() != section.rawOffset || !stubHoldsHeaders(section))
        return Code::StubUnreadable;
    image.assign(stub.begin(), stub.end());
    image.insert(image.end(), afterSection.begin(), afterSection.end());

    const uint32_t pe = section.peOffset;
    storeU16(image, pe + kSectionCountField, static_cast<uint16_t>(section.sectionCount - 1));
    storeU32(image, pe + kInitializedDataSizeField,
             loadU32(image, pe + kInitializedDataSizeField) - section.rawSize);
    storeU32(image, pe + kImageSizeField, loadU32(image, pe + kImageSizeField) - section.rawSize);

    // Each pass copies from the slot after, so the loop stops one slot short. When the removed
    // section is last in the table, no pass runs and only the clearing below applies.
    const uint32_t lastSlot = section.tableEnd() - kSectionEntrySize;
    for (uint32_t entry = section.entryOffset; entry < lastSlot; entry += kSectionEntrySize) {
        std::copy_n(image.begin() + entry + kSectionEntrySize, kSectionEntrySize, image.begin() + entry);
        // The raw data behind the section has moved down by its raw size: with 0x2000 bytes
        // removed, an offset of 0x5000 becomes 0x3000.
        storeU32(image, entry + kSectionRawOffsetField,
                 loadU32(image, entry + kSectionRawOffsetField) - section.rawSize);
    }
    std::fill_n(image.begin() + lastSlot, kSectionEntrySize, 0);
    return Code::Ok;
}

Code uninstallerImage(ByteView file, const SetupSection& section, const ArchiveHeader& header,
                      uint64_t productFlags, Bytes& image)
{
    // Tested here as well, because the whole-file copy never reaches the strip's own test and the
    // checksum would quietly cover a shortened range.
    if (section.rawOffset > file.size())
        return Code::StubUnreadable;
    if ((productFlags & product_flag::CheckStubChecksum) &&
        stubChecksum(file, section) != header.stubChecksum)
        return Code::StubChecksumMismatch;
    if (!(header.productFlags2 & product_flag2::StripSetupSection)) {
        image.assign(file.begin(), file.end());
        return Code::Ok;
    }
    return stripSetupSection(file, section, image);
}

}  // namespace format
