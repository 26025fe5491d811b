#pragma once
// Where the record stream's pieces come from: the data area's blocks in
// order, checked and unpacked. The sequential supply reads each block when
// the stream asks for it; the engine may read ahead (see the engine's own
// supply), as long as every block's outcome reaches the stream at the point
// where the sequential supply would give it.

#include "format/Bytes.h"
#include "format/Codes.h"
#include "format/DataAreaSource.h"
#include "format/DataBlock.h"

namespace format {

class BlockSupply {
public:
    virtual ~BlockSupply() = default;

    // Appends the next block's piece of the record stream to `out`: Ok, or
    // the block's code (60 to 63, or -3 from the source).
    virtual Code next(Bytes& out) = 0;
    // True when the blocks handed out so far took the whole data area.
    virtual bool exhausted() const = 0;
};

class SequentialBlocks final : public BlockSupply {
public:
    // The source must outlive the supply.
    SequentialBlocks(DataAreaSource& source, const BlockCoding& coding) : source_(source), coding_(coding) {}

    Code next(Bytes& out) override;
    bool exhausted() const override { return source_.remaining() == 0; }

private:
    DataAreaSource& source_;
    BlockCoding coding_;
};

}  // namespace format
