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
    return std::max(section.tableEnd(), headerFieldsEnd) <= section.rawOffset;
}

uint64_t sectionEnd(const SetupSection& section)
{
    return static_cast<uint64_t>(section.rawOffset) + section.rawSize;
}

}  // namespace

InstallerFileParts installerFileParts(ByteView file, const SetupSection& section)
{
    InstallerFileParts parts;
    parts.fileSize = file.size();
    parts.stub = file.first(std::min<size_t>(section.rawOffset, file.size()));
    if (sectionEnd(section) <= file.size())
        parts.tail = file.subspan(static_cast<size_t>(sectionEnd(section)));
    return parts;
}

uint32_t stubChecksum(ByteView stub, const SetupSection& section)
{
    const size_t start = static_cast<size_t>(section.peOffset) + kStubChecksumStart;
    const size_t end = std::min<size_t>(section.rawOffset, stub.size());
    return start < end ? checksum(stub.subspan(start, end - start)) : checksum({});
}

Code stripSetupSection(const InstallerFileParts& parts, const SetupSection& section, Bytes& image)
{
    if (parts.stub.size() < section.rawOffset || !stubHoldsHeaders(section))
        return Code::StubUnreadable;
    if (sectionEnd(section) > parts.fileSize || parts.tail.size() != parts.fileSize - sectionEnd(section))
        return Code::AfterSectionUnreadable;

    image.assign(parts.stub.begin(), parts.stub.begin() + section.rawOffset);
    image.insert(image.end(), parts.tail.begin(), parts.tail.end());

    const uint32_t pe = section.peOffset;
    storeU16(image, pe + kSectionCountField, static_cast<uint16_t>(section.sectionCount - 1));
    storeU32(image, pe + kInitializedDataSizeField,
             loadU32(image, pe + kInitializedDataSizeField) - section.rawSize);
    storeU32(image, pe + kImageSizeField, loadU32(image, pe + kImageSizeField) - section.rawSize);

    const uint32_t lastSlot = section.tableEnd() - kSectionEntrySize;
    for (uint32_t entry = section.entryOffset; entry < lastSlot; entry += kSectionEntrySize) {
        std::copy_n(image.begin() + entry + kSectionEntrySize, kSectionEntrySize, image.begin() + entry);
        storeU32(image, entry + kSectionRawOffsetField,
                 loadU32(image, entry + kSectionRawOffsetField) - section.rawSize);
    }
    std::fill_n(image.begin() + lastSlot, kSectionEntrySize, 0);
    return Code::Ok;
}

Code uninstallerImage(const InstallerFileParts& parts, const SetupSection& section,
                      const ArchiveHeader& header, uint64_t productFlags, Bytes& image)
{
    image.clear();
    if (parts.stub.size() < section.rawOffset)
        return Code::StubUnreadable;
    if ((productFlags & product_flag::CheckStubChecksum) &&
        stubChecksum(parts.stub, section) != header.stubChecksum)
        return Code::StubChecksumMismatch;
    if (!(header.productFlags2 & product_flag2::StripSetupSection))
        return Code::Ok;
    return stripSetupSection(parts, section, image);
}

}  // namespace format
