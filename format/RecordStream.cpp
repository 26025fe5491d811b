#include "format/RecordStream.h"

#include "format/ByteWriter.h"
#include "format/Checksum.h"
#include "format/FileRecordCodec.h"

namespace format {

RecordStream::RecordStream(ByteView dataArea, const std::vector<int32_t>& contentSizes, BlockCoding coding)
    : blocks_(dataArea), contentSizes_(contentSizes), coding_(coding)
{
}

bool RecordStream::completeRecordBuffered(uint32_t& length) const
{
    const size_t available = buffered_.size() - consumed_;
    if (available < 4)
        return false;
    length = loadU32(buffered_, consumed_);
    return available - 4 >= length;
}

Code RecordStream::readBlock()
{
    const int32_t length = blocks_.i32();
    const uint32_t expected = blocks_.u32();
    if (length <= 0)
        return Code::BlockLengthNotPositive;
    if (static_cast<size_t>(length) > blocks_.remaining())
        return Code::BlockLongerThanRest;
    ByteView stored = blocks_.view(static_cast<size_t>(length));
    if (checksum(stored) != expected)
        return Code::BlockChecksumMismatch;
    Bytes piece;
    if (Code code = unpackBlock(stored, coding_, piece); code != Code::Ok)
        return code;
    buffered_.erase(buffered_.begin(), buffered_.begin() + static_cast<ptrdiff_t>(consumed_));
    consumed_ = 0;
    buffered_.insert(buffered_.end(), piece.begin(), piece.end());
    return Code::Ok;
}

bool RecordStream::blockNeeded() const
{
    uint32_t length = 0;
    return !completeRecordBuffered(length);
}

Code RecordStream::next(FileRecord& record)
{
    if (recordIndex_ >= contentSizes_.size())
        return Code::RecordStreamBytesLeft;
    uint32_t length = 0;
    while (!completeRecordBuffered(length)) {
        if (Code code = readBlock(); code != Code::Ok)
            return code;
    }
    ByteView recordBytes = ByteView(buffered_).subspan(consumed_ + 4, length);
    consumed_ += 4 + static_cast<size_t>(length);
    return parseFileRecord(recordBytes, contentSizes_[recordIndex_++], record);
}

Code RecordStream::finish() const
{
    if (blocks_.remaining() != 0)
        return Code::DataAreaBytesLeft;
    if (consumed_ != buffered_.size())
        return Code::RecordStreamBytesLeft;
    return Code::Ok;
}

}  // namespace format
