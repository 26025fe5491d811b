#pragma once
// The archive's additive checksum over bytes that arrive in pieces of any
// length: whole 32-bit words are summed as they complete, and the result
// equals the checksum of all bytes at once.
#include "format/Bytes.h"

#include <array>
#include <cstdint>

namespace format {

class RunningChecksum {
public:
    void add(ByteView bytes);
    uint32_t value() const;
    uint64_t size() const { return size_; }

private:
    uint32_t wordSum_ = 0;  // sum of the complete words so far
    std::array<uint8_t, 4> carry_{};
    size_t carried_ = 0;  // bytes of an incomplete word
    uint64_t size_ = 0;
};

}  // namespace format
