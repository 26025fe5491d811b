/*
 * Opens an archive and steps through its file records. open clears what an earlier archive left,
 * then sets the header, the cipher, the data offset and the script. One of the begin functions
 * must return Ok before records are asked for, since the record calls go straight to records_.
 * Data areas held in memory are wrapped in memoryDataArea_ and then take the same path as any
 * other source.
 */
#include "format/ArchiveReader.h"

#include "format/ByteReader.h"
#include "format/Checksum.h"
#include "format/ScriptPayload.h"

namespace format {

Code ArchiveReader::open(ByteView archive)
{
    archive_ = archive;
    header_ = ArchiveHeader();
    cipher_.reset();
    script_.clear();
    // Ends the record stream before the memory source it may be reading from is destroyed.
    endDataArea();
    memoryDataArea_.reset();
    ByteReader reader(archive);
    if (Code code = readArchiveHeader(reader, header_); code != Code::Ok)
        return code;
    if (header_.enciphered())
        cipher_.emplace(header_.cipherKey);

    const size_t scriptOffset = reader.position();
    // The header check has already made scriptSize at least 1, so the cast keeps its value. With
    // 1000 bytes and the script at offset 200, up to 800 are accepted.
    if (reader.overran() || static_cast<size_t>(header_.scriptSize) > archive.size() - scriptOffset)
        return Code::ScriptSizeOutOfRange;
    dataOffset_ = scriptOffset + static_cast<size_t>(header_.scriptSize);
    ByteView stored = archive.subspan(scriptOffset, static_cast<size_t>(header_.scriptSize));
    return unpackScript(stored, header_.scriptChecksum, cipher_ ? &*cipher_ : nullptr, script_);
}

Code ArchiveReader::beginDataAreaInImage(bool compressed)
{
    // Signed 64-bit arithmetic lets the difference go negative when archiveSize is below the data
    // offset. It then cannot equal dataAreaSize, which is never negative after a good header, and
    // the cast in the second test is not reached. Example: 5000 minus an offset of 1200 must match
    // a data area size of 3800.
    const int64_t inArchive = static_cast<int64_t>(header_.archiveSize) - static_cast<int64_t>(dataOffset_);
    if (inArchive != header_.dataAreaSize || static_cast<size_t>(inArchive) > archive_.size() - dataOffset_)
        return Code::DataAreaLengthMismatch;
    return beginDataAreaInMemory(archive_.subspan(dataOffset_, static_cast<size_t>(inArchive)), compressed);
}

Code ArchiveReader::checkFileDataLength(uint64_t fileSize, uint32_t rawOffset) const
{
    const int64_t length = static_cast<int64_t>(fileSize) - static_cast<int64_t>(fileDataStart(rawOffset));
    return length == header_.dataAreaSize ? Code::Ok : Code::DataAreaLengthMismatch;
}

Code ArchiveReader::beginDataAreaInFile(ByteView dataArea, bool compressed)
{
    return beginDataAreaInMemory(dataArea, compressed);
}

Code ArchiveReader::beginDataAreaInMemory(ByteView dataArea, bool compressed)
{
    // The old stream may still refer to the source that emplace is about to replace, so it goes
    // first.
    endDataArea();
    memoryDataArea_.emplace(dataArea);
    return beginDataArea(*memoryDataArea_, compressed);
}

Code ArchiveReader::beginDataArea(DataAreaSource& source, bool compressed)
{
    endDataArea();
    if (source.remaining() != static_cast<uint64_t>(header_.dataAreaSize))
        return Code::DataAreaLengthMismatch;
    // The sum covers the bytes as stored, so damage is reported before any block is deciphered or
    // inflated.
    if (source.checksum() != header_.dataAreaChecksum)
        return Code::DataAreaChecksumMismatch;
    const BlockCoding coding{compressed, cipher_ ? &*cipher_ : nullptr};
    if (makeSupply_) {
        supply_ = makeSupply_(source, coding);
        records_.emplace(*supply_, header_.contentSizes);
    } else {
        records_.emplace(source, header_.contentSizes, coding);
    }
    return Code::Ok;
}

// The stream reads from the supply and is therefore destroyed before it.
void ArchiveReader::endDataArea()
{
    records_.reset();
    supply_.reset();
}

Code ArchiveReader::nextFileRecord(FileRecordFields& fields, RecordContent& content, bool whole)
{
    return records_->next(fields, content, whole);
}

Code ArchiveReader::nextFileRecord(FileRecord& record)
{
    return records_->next(record);
}

Code ArchiveReader::finishDataArea()
{
    return records_->finish();
}

}  // namespace format
