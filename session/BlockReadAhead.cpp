#include "session/BlockReadAhead.h"

#include "core/Thread.h"

#include <algorithm>
#include <utility>

class BlockReadAhead::Worker final : public WorkerThread {
public:
    explicit Worker(BlockReadAhead& owner) : WorkerThread("block reader"), owner_(owner) {}

    std::size_t block = SIZE_MAX;  // the block being taken or unpacked
    bool holdsLock = false;        // while it takes one

protected:
    void Run() override { owner_.Work(*this); }
    void OnFault(DWORD exceptionCode) override { owner_.Faulted(*this, exceptionCode); }

private:
    BlockReadAhead& owner_;
};

BlockReadAhead::BlockReadAhead(format::DataAreaSource& source, const format::BlockCoding& coding)
    : source_(source), coding_(coding), size_(source.remaining())
{
    room_.Create(1);
    for (Slot& slot : slots_)
        slot.ready.Create(0);
}

BlockReadAhead::~BlockReadAhead()
{
    {
        CriticalSectionLock lock(lock_);
        EndReading();
    }
    // Room for every worker, also for one that began to wait after the end.
    room_.Release(static_cast<long>(workers_.size()));
    for (Worker* worker : workers_) {
        worker->Wait();
        worker->Release();
    }
}

// One worker to begin with; more join while the stream has to wait for its
// blocks, as many as the cores but one (left to the thread that writes the
// files), at most kMaxWorkers.
bool BlockReadAhead::Start()
{
    SYSTEM_INFO system = {};
    GetSystemInfo(&system);
    workerLimit_ = static_cast<std::size_t>(
        std::clamp(static_cast<int>(system.dwNumberOfProcessors) - 1, 1, kMaxWorkers));
    return AddWorker();
}

bool BlockReadAhead::AddWorker()
{
    if (workers_.size() >= workerLimit_)
        return false;
    {
        CriticalSectionLock lock(lock_);
        if (readingEnded_)
            return false;
    }
    Worker* worker = new Worker(*this);
    if (!worker->Start()) {
        worker->Release();
        return false;
    }
    workers_.push_back(worker);
    return true;
}

bool BlockReadAhead::TakeNext(Worker& worker, format::StoredBlock& block, format::Bytes& copy,
                              format::Bytes& piece, format::Code& code)
{
    // Taken without a scoped lock: a fault while the frame is read leaves
    // the lock to Faulted, which releases it.
    lock_.Enter();
    worker.holdsLock = true;
    const bool taken = !readingEnded_;
    if (taken) {
        worker.block = nextIndex_++;
        code = format::takeBlock(source_, block);
        slots_[worker.block % kSlots].end = size_ - source_.remaining();
        if (code != format::Code::Ok) {
            EndAt(worker.block, code);
        } else if (!source_.keepsTakenBytes()) {
            copy.assign(block.bytes.begin(), block.bytes.end());
            block.bytes = copy;
        }
        if (!spare_.empty()) {
            piece = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    worker.holdsLock = false;
    lock_.Leave();
    return taken;
}

void BlockReadAhead::Work(Worker& worker)
{
    format::Bytes copy;  // the stored bytes, where the source reuses its own
    for (;;) {
        room_.Wait();
        format::StoredBlock block;
        format::Bytes piece;
        format::Code code = format::Code::Ok;
        if (!TakeNext(worker, block, copy, piece, code))
            return;
        if (code == format::Code::Ok) {
            piece.clear();
            piece.reserve(pieceRoom_);
            code = format::openBlock(block, coding_, piece);
        }
        Slot& slot = slots_[worker.block % kSlots];
        slot.piece = std::move(piece);
        slot.code = code;
        if (worker.block == 0)
            AllowAhead(slot.piece.size());
        if (code != format::Code::Ok) {
            CriticalSectionLock lock(lock_);
            EndAt(worker.block, code);
        }
        worker.block = SIZE_MAX;
        slot.ready.Release();
        if (code != format::Code::Ok)
            return;
    }
}

void BlockReadAhead::Faulted(Worker& worker, DWORD exceptionCode)
{
    if (worker.holdsLock) {
        worker.holdsLock = false;
        lock_.Leave();
    }
    if (worker.block == SIZE_MAX)
        return;
    {
        CriticalSectionLock lock(lock_);
        EndAt(worker.block, format::Code::Ok);
    }
    Slot& slot = slots_[worker.block % kSlots];
    slot.fault = exceptionCode;
    slot.ready.Release();
}

// Block sizes are alike but for the last, so the first block's piece sets
// how many may be held ahead.
void BlockReadAhead::AllowAhead(std::size_t pieceSize)
{
    pieceRoom_ = pieceSize + pieceSize / 8;
    const std::size_t ahead =
        std::clamp<std::size_t>(kAheadBudget / std::max<std::size_t>(pieceRoom_, 1), 1, kSlots);
    if (ahead > 1)
        room_.Release(static_cast<long>(ahead - 1));
}

// The block at `index` ended the reading: the stream meets its code, or its
// fault, there.
void BlockReadAhead::EndAt(std::size_t index, format::Code code)
{
    if (index < endIndex_) {
        endIndex_ = index;
        endCode_ = code;
    }
    EndReading();
}

// No block is taken any more; the workers waiting for room wake up and end.
void BlockReadAhead::EndReading()
{
    if (readingEnded_)
        return;
    readingEnded_ = true;
    room_.Release(kMaxWorkers);
}

format::Code BlockReadAhead::next(format::Bytes& out)
{
    {
        // No block after the one that ended the reading is unpacked: the
        // stream meets that block's code again.
        CriticalSectionLock lock(lock_);
        if (handedOut_ > endIndex_)
            return endCode_;
    }
    Slot& slot = slots_[handedOut_ % kSlots];
    if (!slot.ready.Wait(0)) {
        if (handedOut_ > 0)
            AddWorker();
        slot.ready.Wait();
    }
    if (slot.fault != 0)
        RaiseException(slot.fault, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    ++handedOut_;
    handedOutEnd_ = slot.end;
    const format::Code code = slot.code;
    if (code == format::Code::Ok) {
        // What the stream has left goes before the piece where the piece
        // has room for it, so that neither grows.
        if (out.size() <= slot.piece.capacity() - slot.piece.size()) {
            slot.piece.insert(slot.piece.begin(), out.begin(), out.end());
            out.swap(slot.piece);
        } else {
            out.insert(out.end(), slot.piece.begin(), slot.piece.end());
        }
    }
    // Kept for the next block unless it grew beyond the room of one block
    // (by the bytes the stream had left) or blocks are larger than the
    // budget: then only the one being unpacked is held besides the stream's.
    format::Bytes emptied = std::exchange(slot.piece, format::Bytes());
    emptied.clear();
    if (emptied.capacity() <= pieceRoom_ && pieceRoom_ <= kAheadBudget) {
        CriticalSectionLock lock(lock_);
        spare_.push_back(std::move(emptied));
    }
    room_.Release();
    return code;
}

bool BlockReadAhead::exhausted() const
{
    return handedOutEnd_ == size_;
}
