#pragma once
// Walks the data area block by block and hands out the file records of the
// record stream that the blocks form together. A record is handed out whole
// (its content checked and in place) when it is complete in the blocks read
// so far, when it is at most kLargestWholeRecord bytes long, or when the
// caller asks for whole records. A longer record hands out its fields at
// once and its content piece by piece as the following blocks are read; its
// checksum is tested when the last piece has been handed out. Besides the
// record being returned, the stream holds at most one block's output (a
// block supply that reads ahead holds its own within its budget).

#include "format/BlockSupply.h"
#include "format/Bytes.h"
#include "format/Codes.h"
#include "format/DataAreaSource.h"
#include "format/DataBlock.h"
#include "format/FileRecord.h"
#include "format/RunningChecksum.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace format {

constexpr uint32_t kLargestWholeRecord = 1u << 20;

class RecordStream;

// The content of the record that RecordStream::next returned last.
class RecordContent {
public:
    using Sink = std::function<void(ByteView piece)>;

    RecordContent() = default;
    // Content that is whole in memory and checked.
    explicit RecordContent(ByteView bytes) : bytes_(bytes), size_(bytes.size()) {}

    uint64_t size() const { return size_; }
    // Whole content can be read again and again, and bytes() holds it.
    bool whole() const { return stream_ == nullptr; }
    ByteView bytes() const { return bytes_; }

    // Hands the content to `sink`: whole content in one piece; streamed
    // content piece by piece as its blocks are read, once only, and then its
    // checksum is tested: Ok, 100, or the code of a block met on the way.
    Code read(const Sink& sink);

private:
    friend class RecordStream;

    RecordStream* stream_ = nullptr;
    ByteView bytes_;
    uint64_t size_ = 0;
};

class RecordStream {
public:
    // Blocks read from `source` as they are needed. The source and
    // `contentSizes` (the header's table) must outlive the stream.
    RecordStream(DataAreaSource& source, const std::vector<int32_t>& contentSizes, BlockCoding coding);
    // Blocks from `blocks`, which must outlive the stream like the table.
    RecordStream(BlockSupply& blocks, const std::vector<int32_t>& contentSizes);
    RecordStream(const RecordStream&) = delete;
    RecordStream& operator=(const RecordStream&) = delete;

    // The next record, read as described above; the content of the previous
    // record, when it was streamed and not read, is read and checked first.
    // Codes: 60, 61, 62, 63 (blocks), then the record's own (70, 71, 72, and
    // 100 for a whole record). Called once per table entry; a call beyond
    // the table finds nothing expected and reports 83.
    Code next(FileRecordFields& fields, RecordContent& content, bool whole);
    // The next record whole, its content copied into it.
    Code next(FileRecord& record);
    // True when the next call has to read a block before it has its record.
    bool blockNeeded() const;

    // After the last record (its content read first, if need be): 80
    // (data-area bytes left), 83 (record bytes left).
    Code finish();

private:
    friend class RecordContent;

    size_t available() const { return buffered_.size() - consumed_; }
    Code readBlock();
    Code nextWhole(uint32_t length, int32_t contentSize, FileRecordFields& fields, RecordContent& content);
    Code startStreamed(uint32_t length, int32_t contentSize, FileRecordFields& fields,
                       RecordContent& content);
    Code streamContent(const RecordContent::Sink* sink);
    Code readPendingContent();

    std::optional<SequentialBlocks> ownBlocks_;
    BlockSupply& blocks_;
    const std::vector<int32_t>& contentSizes_;
    Bytes buffered_;
    size_t consumed_ = 0;  // bytes of buffered_ already handed out
    size_t recordIndex_ = 0;

    // The streamed record whose content is still to be read.
    bool pending_ = false;
    uint64_t contentLeft_ = 0;
    uint64_t trailerLeft_ = 0;  // its stored checksum and any further bytes of the record
    uint32_t storedChecksum_ = 0;
    int storedChecksumBytes_ = 0;
    RunningChecksum contentChecksum_;
};

}  // namespace format
