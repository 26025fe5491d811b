#pragma once
// Where the blocks of the data area come from, read once from front to
// back: memory (the mapped image, or a file a tool holds in memory), or the
// engine's own file read piece by piece.

#include "format/Bytes.h"

#include <cstdint>

namespace format {

class DataAreaSource {
public:
    virtual ~DataAreaSource() = default;

    // The checksum of the whole data area; called once, before the first take.
    virtual uint32_t checksum() = 0;
    virtual uint64_t remaining() const = 0;
    // The next `count` bytes (count <= remaining()), valid until the next
    // call or, with keepsTakenBytes(), as long as the source.
    virtual ByteView take(size_t count) = 0;
    virtual bool keepsTakenBytes() const = 0;
    // True once a take could not read its bytes: what it returned is not
    // the data area's, and the source reports the failure in its own words.
    virtual bool failed() const { return false; }
};

class MemoryDataArea : public DataAreaSource {
public:
    explicit MemoryDataArea(ByteView bytes) : bytes_(bytes) {}

    uint32_t checksum() override;
    uint64_t remaining() const override { return bytes_.size() - position_; }
    ByteView take(size_t count) override;
    bool keepsTakenBytes() const override { return true; }

private:
    ByteView bytes_;
    size_t position_ = 0;
};

}  // namespace format
