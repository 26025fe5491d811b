#pragma once
// Walks the data area block by block and hands out the file records of the
// record stream that the blocks form together. Holds at most one block's
// output beyond the record being returned.

#include "format/ByteReader.h"
#include "format/Bytes.h"
#include "format/Codes.h"
#include "format/DataBlock.h"
#include "format/FileRecord.h"

#include <cstdint>
#include <vector>

namespace format {

class RecordStream {
public:
    // `contentSizes` is the header's table; it must outlive the stream.
    RecordStream(ByteView dataArea, const std::vector<int32_t>& contentSizes, BlockCoding coding);

    // The next complete record, reading blocks as needed: 60, 61, 62, 63, then
    // the record's own codes (70, 71, 72, 100). Called once per table entry;
    // a call beyond the table finds nothing expected and reports 83.
    Code next(FileRecord& record);
    // True when the next call has to read a block before it has a record.
    bool blockNeeded() const;

    // After the last record: 80 (data-area bytes left), 83 (record bytes left).
    Code finish() const;

private:
    bool completeRecordBuffered(uint32_t& length) const;
    Code readBlock();

    ByteReader blocks_;
    const std::vector<int32_t>& contentSizes_;
    BlockCoding coding_;
    Bytes buffered_;
    size_t consumed_ = 0;  // bytes of buffered_ already handed out
    size_t recordIndex_ = 0;
};

}  // namespace format
