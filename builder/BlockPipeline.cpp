/*
 * Cuts the fed bytes into blocks, encodes and seals each on its own thread, and passes the framed
 * results to the sink in the order they were cut. The queue of futures keeps that order: submit
 * adds at the back and drainOne waits for the front, however early later ones finish. Size,
 * checksum and block count grow only in drainOne, so they are final only after finish.
 */
#include "builder/BlockPipeline.h"

#include "format/ByteWriter.h"
#include "format/Checksum.h"

#include <algorithm>
#include <thread>

// hardware_concurrency may return 0, hence the minimum of 1; 8 cores allow 16 blocks in flight.
BlockPipeline::BlockPipeline(format::BlockCoding coding, int level, size_t blockSize, Sink sink)
    : coding_(coding), level_(level), blockSize_(blockSize),
      maxInFlight_(2 * std::max(1u, std::thread::hardware_concurrency())), sink_(std::move(sink))
{
    piece_.reserve(blockSize_);
}

BlockPipeline::~BlockPipeline()
{
    for (auto& pending : inFlight_)
        pending.wait();
}

bool BlockPipeline::feed(format::ByteView bytes)
{
    while (!bytes.empty() && !failed_) {
        size_t room = blockSize_ - piece_.size();
        size_t taken = std::min(room, bytes.size());
        piece_.insert(piece_.end(), bytes.begin(), bytes.begin() + taken);
        bytes = bytes.subspan(taken);
        if (piece_.size() == blockSize_)
            submit();
    }
    return !failed_;
}

void BlockPipeline::submit()
{
    while (inFlight_.size() >= maxInFlight_ && drainOne()) {}
    inFlight_.push_back(std::async(std::launch::async, [piece = std::move(piece_), coding = coding_,
                                                        level = level_]() {
        return format::sealBlock(format::encodeBlockPiece(piece, coding.compressed, level), coding.cipher);
    }));
    piece_ = format::Bytes();
    piece_.reserve(blockSize_);
}

bool BlockPipeline::drainOne()
{
    format::Bytes stored = inFlight_.front().get();
    inFlight_.pop_front();
    format::ByteWriter framed;
    framed.i32(static_cast<int32_t>(stored.size()));
    framed.u32(format::checksum(stored));
    framed.bytes(stored);
    // The checksum covers the frame's length and checksum words too.
    checksum_.add(framed.data());
    ++blocks_;
    if (!failed_ && !sink_(framed.data()))
        failed_ = true;
    return !failed_;
}

bool BlockPipeline::finish()
{
    if (!piece_.empty())
        submit();
    // After a sink failure this still collects the remaining blocks, but the sink is not called
    // again.
    while (!inFlight_.empty())
        drainOne();
    return !failed_;
}
