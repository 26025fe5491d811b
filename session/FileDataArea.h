// The data area read from the installer's own file (script field 53), piece
// by piece, so that it is never held in memory as a whole. A failed read ends
// the run with "Error code 2: failed to read archive data": at once while
// the checksum is computed, and from ReportFailure when a block's bytes
// could not be taken (the blocks may be read ahead of the records).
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
    bool keepsTakenBytes() const override { return false; }
    bool failed() const override { return failed_; }

    // The failed read of a take.
    [[noreturn]] void ReportFailure() const;

private:
    // Reads `count` bytes at `offset` within the data area into the window;
    // false when the file could not give them.
    bool Fill(std::uint64_t offset, std::size_t count);
    [[noreturn]] void Fail(std::size_t count, std::uint64_t offset) const;

    OwnFile& file_;
    std::uint64_t start_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
    format::Bytes window_;  // the data area's bytes from windowStart_ on
    std::uint64_t windowStart_ = 0;
    bool failed_ = false;
    std::size_t failedCount_ = 0;  // the first failed take's read, and where
    std::uint64_t failedOffset_ = 0;
};
