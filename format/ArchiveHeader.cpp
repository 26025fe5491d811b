/*
 * Reads and writes the archive header in one field order, which both functions must keep in step.
 * Reading stops at the first field that fails its check and leaves the fields after it untouched.
 * Sizes and counts are tested for their sign here, so code that runs after an Ok can convert them
 * to unsigned types.
 */
#include "format/ArchiveHeader.h"

#include "format/VersionCompare.h"

#include <algorithm>

namespace format {

Code readArchiveHeader(ByteReader& reader, ArchiveHeader& header)
{
    header.magic = reader.u32();
    if (header.magic != kArchiveMagic)
        return Code::BadMagic;
    header.engineVersion = reader.text();
    if (compareVersions(header.engineVersion, kEngineVersion) != 0)
        return Code::VersionMismatch;
    header.productFlags2 = reader.u32();
    header.scriptSize = reader.i32();
    if (header.scriptSize < 1 || header.scriptSize > kMaxScriptSize)
        return Code::ScriptSizeOutOfRange;
    header.scriptChecksum = reader.u32();
    header.stubChecksum = reader.u32();
    header.archiveSize = reader.i32();
    if (header.archiveSize < 0)
        return Code::ArchiveSizeNegative;
    header.fileCount = reader.i32();
    if (header.fileCount < 0)
        return Code::FileCountNegative;
    header.dataAreaSize = reader.i32();
    if (header.dataAreaSize < 0)
        return Code::DataAreaSizeNegative;
    header.dataAreaChecksum = reader.u32();

    // The count comes from the archive and may be as high as 2147483647, so the reservation is
    // bounded by the bytes at hand: with 10 bytes left, at most 2 entries are reserved.
    const size_t present = std::min<size_t>(static_cast<size_t>(header.fileCount), reader.remaining() / 4);
    header.contentSizes.clear();
    header.contentSizes.reserve(present);
    for (size_t i = 0; i < present; ++i) {
        const int32_t size = reader.i32();
        if (size < 0 || size > kMaxContentSize)
            return Code::ContentSizeOutOfRange;
        header.contentSizes.push_back(size);
    }
    if (present < static_cast<size_t>(header.fileCount)) {
        // Asking for one byte more than is left makes the reader overrun on purpose. The result is
        // still Ok; ArchiveReader::open sees the overrun and reports ScriptSizeOutOfRange.
        reader.view(reader.remaining() + 1);
        return Code::Ok;
    }
    if (header.enciphered()) {
        ByteView key = reader.view(header.cipherKey.size());
        std::copy(key.begin(), key.end(), header.cipherKey.begin());
    }
    return Code::Ok;
}

size_t writeArchiveHeader(ByteWriter& writer, const ArchiveHeader& header)
{
    writer.u32(header.magic);
    writer.text(header.engineVersion);
    writer.u32(header.productFlags2);
    writer.i32(header.scriptSize);
    writer.u32(header.scriptChecksum);
    // Noted just before the field is written, so that a caller can store the checksum there once
    // it is known.
    const size_t stubChecksumOffset = writer.size();
    writer.u32(header.stubChecksum);
    writer.i32(header.archiveSize);
    writer.i32(header.fileCount);
    writer.i32(header.dataAreaSize);
    writer.u32(header.dataAreaChecksum);
    for (int32_t size : header.contentSizes)
        writer.i32(size);
    if (header.enciphered())
        writer.bytes(header.cipherKey);
    return stubChecksumOffset;
}

}  // namespace format
