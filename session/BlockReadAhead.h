// The data area's blocks checked and unpacked ahead of the record stream, on
// worker threads, so that inflating the next blocks overlaps with writing
// the files of this one. The stream still takes the blocks one by one in
// their order, and each block's outcome reaches it exactly where the
// block-by-block reader would give it: its piece, or its code (a damaged
// frame, checksum or stream, or a failed read of the source), or a fault
// met while reading it (a page of the image that cannot be read in), which
// is raised again on the stream's thread.
//
// What is held ahead stays within a budget: one block until the first is
// unpacked, then as many as fit into kAheadBudget (at least one), so that
// large blocks are never held several at a time. Workers join while the
// stream has to wait for its blocks.
#pragma once

#include "core/CriticalSection.h"
#include "core/Semaphore.h"
#include "core/Win32.h"
#include "format/BlockSupply.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class BlockReadAhead final : public format::BlockSupply {
public:
    static constexpr std::size_t kAheadBudget = 4u << 20;

    // The source must outlive the object.
    BlockReadAhead(format::DataAreaSource& source, const format::BlockCoding& coding);
    ~BlockReadAhead() override;
    BlockReadAhead(const BlockReadAhead&) = delete;
    BlockReadAhead& operator=(const BlockReadAhead&) = delete;

    // Starts the first worker; false when it could not be started.
    bool Start();

    format::Code next(format::Bytes& out) override;
    bool exhausted() const override;

private:
    class Worker;

    static constexpr int kMaxWorkers = 4;
    static constexpr std::size_t kSlots = 8;

    struct Slot {
        format::Bytes piece;
        format::Code code = format::Code::Ok;
        DWORD fault = 0;        // the exception met while reading the block, if any
        std::uint64_t end = 0;  // the source's position after the block
        Semaphore ready;
    };

    // Another worker, while there are fewer than the limit; false otherwise
    // or when it could not be started.
    bool AddWorker();
    // The body of every worker: takes the next block from the source and
    // unpacks it into its slot, until a block ends the reading.
    void Work(Worker& worker);
    // The next block for `worker`: its stored bytes (copied into `copy`
    // where the source reuses its own), a spare piece to unpack it into,
    // and the code of taking it; false once the reading has ended.
    bool TakeNext(Worker& worker, format::StoredBlock& block, format::Bytes& copy, format::Bytes& piece,
                  format::Code& code);
    // On the faulting worker's thread: its block ends the reading.
    void Faulted(Worker& worker, DWORD exceptionCode);
    void AllowAhead(std::size_t pieceSize);
    // Under lock_.
    void EndAt(std::size_t index, format::Code code);
    void EndReading();

    format::DataAreaSource& source_;
    format::BlockCoding coding_;
    std::uint64_t size_;  // of the whole data area

    CriticalSection lock_;  // guards the source and the fields up to spare_
    std::size_t nextIndex_ = 0;
    bool readingEnded_ = false;
    std::size_t endIndex_ = SIZE_MAX;  // the block that ended the reading, and its code
    format::Code endCode_ = format::Code::Ok;
    std::vector<format::Bytes> spare_;  // emptied pieces, kept for their room
    std::size_t pieceRoom_ = 0;         // of one block's piece and an eighth, once the first is known

    Semaphore room_;  // places for blocks taken and not yet handed out
    Slot slots_[kSlots];
    std::size_t handedOut_ = 0;  // only the stream's thread
    std::uint64_t handedOutEnd_ = 0;
    std::vector<Worker*> workers_;  // only the stream's thread
    std::size_t workerLimit_ = 1;
};
