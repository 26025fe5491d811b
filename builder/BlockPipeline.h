#pragma once
// Turns the record stream into data blocks: the stream is cut into pieces of
// the block size, the pieces are packed (deflated, enciphered) on all cores,
// and the framed blocks go to the sink strictly in order. At most a few
// pieces per core are in memory at any time.
#include "format/RunningChecksum.h"

#include "format/DataBlock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <future>

class BlockPipeline {
public:
    using Sink = std::function<bool(format::ByteView framed)>;

    BlockPipeline(format::BlockCoding coding, int level, size_t blockSize, Sink sink);
    ~BlockPipeline();

    // Appends record-stream bytes; false once the sink has failed.
    bool feed(format::ByteView bytes);
    // Packs the last, partial piece and waits for every block.
    bool finish();

    uint64_t dataAreaSize() const { return checksum_.size(); }
    uint32_t dataAreaChecksum() const { return checksum_.value(); }
    size_t blockCount() const { return blocks_; }

private:
    void submit();
    bool drainOne();

    format::BlockCoding coding_;
    int level_;
    size_t blockSize_;
    size_t maxInFlight_;
    Sink sink_;
    format::Bytes piece_;
    std::deque<std::future<format::Bytes>> inFlight_;
    format::RunningChecksum checksum_;
    size_t blocks_ = 0;
    bool failed_ = false;
};
