/*
 * Cuts a run of data blocks into length-prefixed records. Blocks are added to one buffer,
 * `consumed_` marks how far it has been used, and records are matched with the content size table
 * by their order. next() either parses a record whole or leaves its content pending, in which case
 * streamContent must move past it before another record can start. Views handed out point into the
 * buffer, so they last only until another block is read.
 */
#include "format/RecordStream.h"

#include "format/ByteReader.h"
#include "format/ByteWriter.h"
#include "format/FileRecordCodec.h"

#include <algorithm>
#include <cstdlib>

namespace format {

Code RecordContent::read(const Sink& sink)
{
    if (whole()) {
        sink(bytes_);
        return Code::Ok;
    }
    return stream_->streamContent(&sink);
}

// `blocks_` refers into `ownBlocks_`, which is declared first and so is built first.
RecordStream::RecordStream(DataAreaSource& source, const std::vector<int32_t>& contentSizes,
                           BlockCoding coding)
    : ownBlocks_(std::in_place, source, coding), blocks_(*ownBlocks_), contentSizes_(contentSizes)
{
}

RecordStream::RecordStream(BlockSupply& blocks, const std::vector<int32_t>& contentSizes)
    : blocks_(blocks), contentSizes_(contentSizes)
{
}

// Drops the used bytes and keeps the unread tail, since a record or its length word may continue
// in the next block. This moves the buffer's bytes, so no view may be held across the call.
Code RecordStream::readBlock()
{
    if (consumed_ == buffered_.size())
        buffered_.clear();
    else
        buffered_.erase(buffered_.begin(), buffered_.begin() + static_cast<ptrdiff_t>(consumed_));
    consumed_ = 0;
    return blocks_.next(buffered_);
}

// Content of a streamed record still unread comes first; then the length
// word and, for a record read whole, all of it.
bool RecordStream::blockNeeded() const
{
    const uint64_t pendingBytes = pending_ ? contentLeft_ + trailerLeft_ : 0;
    // The length word must be in the buffer before it can be looked at. With 100 bytes of content
    // and 4 of trailer pending, that takes 108 bytes. It also keeps the subtraction below from
    // wrapping.
    if (available() < pendingBytes + 4)
        return true;
    const uint32_t length = loadU32(buffered_, consumed_ + static_cast<size_t>(pendingBytes));
    return available() - pendingBytes - 4 < length;
}

Code RecordStream::next(FileRecordFields& fields, RecordContent& content, bool whole)
{
    // Until the pending content is passed, `consumed_` stands inside the previous record. A bad
    // checksum there is therefore reported by this call.
    if (Code code = readPendingContent(); code != Code::Ok)
        return code;
    content = RecordContent();
    if (recordIndex_ >= contentSizes_.size())
        return Code::RecordStreamBytesLeft;
    while (available() < 4) {
        if (Code code = readBlock(); code != Code::Ok)
            return code;
    }
    const uint32_t length = loadU32(buffered_, consumed_);
    const int32_t contentSize = contentSizes_[recordIndex_++];
    // A record of 3,000,000 bytes with 2,000,000 in the buffer is streamed, unless the caller asks
    // for it whole; one of at most 1,048,576 bytes is waited for.
    if (whole || length <= kLargestWholeRecord || available() - 4 >= length)
        return nextWhole(length, contentSize, fields, content);
    return startStreamed(length, contentSize, fields, content);
}

Code RecordStream::next(FileRecord& record)
{
    RecordContent content;
    const Code code = next(record, content, true);
    // Copied, because the view would not outlive the next block.
    record.content.assign(content.bytes().begin(), content.bytes().end());
    return code;
}

Code RecordStream::nextWhole(uint32_t length, int32_t contentSize, FileRecordFields& fields,
                             RecordContent& content)
{
    while (available() - 4 < length) {
        if (Code code = readBlock(); code != Code::Ok)
            return code;
    }
    // Taken only after the last block is in, as reading moves the buffer.
    const ByteView recordBytes = ByteView(buffered_).subspan(consumed_ + 4, length);
    // Moved on before parsing, so the stream stands behind the record even when its fields or
    // checksum fail.
    consumed_ += 4 + static_cast<size_t>(length);
    ByteView bytes;
    const Code code = parseFileRecord(recordBytes, contentSize, fields, bytes);
    content = RecordContent(bytes);
    return code;
}

Code RecordStream::startStreamed(uint32_t length, int32_t contentSize, FileRecordFields& fields,
                                 RecordContent& content)
{
    size_t fieldsLength = 0;
    for (;;) {
        // Starts again from the first field after each added block. The buffer holds less than the
        // whole record whenever this runs, so the reader cannot stray into the next one.
        ByteReader reader(ByteView(buffered_).subspan(consumed_ + 4));
        const Code code = readFileRecordFields(reader, fields);
        // Overrun is tested before the code: a name that is merely cut off could otherwise pass
        // for a missing one.
        if (!reader.overran()) {
            if (code != Code::Ok)
                return code;
            fieldsLength = reader.position();
            break;
        }
        if (Code block = readBlock(); block != Code::Ok)
            return block;
        // The added block may have completed the record, and then it can be handed out whole after
        // all.
        if (available() - 4 >= length)
            return nextWhole(length, contentSize, fields, content);
    }
    if (Code code = checkContentSize(contentSize); code != Code::Ok)
        return code;
    // The fields ended inside a buffer shorter than the record, so the subtraction cannot wrap.
    if (static_cast<uint64_t>(contentSize) > length - fieldsLength)
        return Code::ContentChecksumMismatch;
    consumed_ += 4 + fieldsLength;
    contentLeft_ = static_cast<uint64_t>(contentSize);
    // Length 2,000,100 with 96 bytes of fields and 2,000,000 of content leaves 4, just the
    // checksum.
    trailerLeft_ = length - fieldsLength - contentLeft_;
    storedChecksum_ = 0;
    storedChecksumBytes_ = 0;
    contentChecksum_ = RunningChecksum();
    pending_ = true;
    content.stream_ = this;
    content.size_ = contentLeft_;
    return Code::Ok;
}

Code RecordStream::streamContent(const RecordContent::Sink* sink)
{
    if (!pending_)
        std::abort();  // streamed content is read once
    // Cleared before the first block is read, so the content counts as read even if a block fails
    // midway.
    pending_ = false;
    while (contentLeft_ > 0) {
        // After reading, the loop tests again, so a block that yields no bytes does no harm.
        if (available() == 0) {
            if (Code code = readBlock(); code != Code::Ok)
                return code;
            continue;
        }
        const size_t count = static_cast<size_t>(std::min<uint64_t>(available(), contentLeft_));
        const ByteView piece = ByteView(buffered_).subspan(consumed_, count);
        contentChecksum_.add(piece);
        // Without a sink the content is skipped but still summed. A sink gets its pieces before
        // the checksum is known, so it must be able to discard them.
        if (sink)
            (*sink)(piece);
        consumed_ += count;
        contentLeft_ -= count;
    }
    // The stored checksum, as far as the record holds it (missing bytes
    // count as zero), then whatever else the record's length covers.
    while (trailerLeft_ > 0) {
        if (available() == 0) {
            if (Code code = readBlock(); code != Code::Ok)
                return code;
            continue;
        }
        const size_t count = static_cast<size_t>(std::min<uint64_t>(available(), trailerLeft_));
        // Lowest byte first: 78 56 34 12 gives 0x12345678. The byte count lives outside the loop
        // because the four bytes may be split between blocks.
        for (size_t i = 0; i < count && storedChecksumBytes_ < 4; ++i, ++storedChecksumBytes_)
            storedChecksum_ |= static_cast<uint32_t>(buffered_[consumed_ + i]) << (8 * storedChecksumBytes_);
        consumed_ += count;
        trailerLeft_ -= count;
    }
    return contentChecksum_.value() == storedChecksum_ ? Code::Ok : Code::ContentChecksumMismatch;
}

Code RecordStream::readPendingContent()
{
    return pending_ ? streamContent(nullptr) : Code::Ok;
}

Code RecordStream::finish()
{
    if (Code code = readPendingContent(); code != Code::Ok)
        return code;
    // Unread blocks are reported ahead of bytes left in the buffer, so when both remain the result
    // is DataAreaBytesLeft.
    if (!blocks_.exhausted())
        return Code::DataAreaBytesLeft;
    if (consumed_ != buffered_.size())
        return Code::RecordStreamBytesLeft;
    return Code::Ok;
}

}  // namespace format
