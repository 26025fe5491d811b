// The data area read from the installer's own file (script field 53), piece
// by piece, so that it is never held in memory as a whole. A failed read ends
// the run with "Error code 2: failed to read archive data".
#pragma once

#include "session/OwnFile.h"
#include "format/DataAreaSource.h"

#include <cstdint>

class FileDataArea : public format::DataAreaSource {
public:
    // The data area is `size` bytes of `file` from `start` on.
    FileDataArea(OwnFile& file, std::uint64_t start, std::uint64_t size);

    std::uint32_t checksum() override;
    std::uint64_t remaining() const override { return size_ - position_; }
    format::ByteView take(std::size_t count) override;

private:
    // Reads `count` bytes at `offset` within the data area into the window.
    void Fill(std::uint64_t offset, std::size_t count);

    OwnFile& file_;
    std::uint64_t start_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
    format::Bytes window_;  // the data area's bytes from windowStart_ on
    std::uint64_t windowStart_ = 0;
};
