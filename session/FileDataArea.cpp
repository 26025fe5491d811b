/*
 * Serves the data area through one window of bytes that each read replaces. A view from take
 * points into that window, so it holds only until the next take or checksum.
 */
#include "session/FileDataArea.h"

#include "core/Fatal.h"
#include "format/RunningChecksum.h"

#include <algorithm>

namespace {

// Reads ahead in pieces of this size, so that a block's frame and its bytes
// mostly come from one read.
constexpr std::size_t kReadAhead = 1 << 20;

}  // namespace

FileDataArea::FileDataArea(OwnFile& file, std::uint64_t start, std::uint64_t size)
    : file_(file), start_(start), size_(size)
{
}

bool FileDataArea::Fill(std::uint64_t offset, std::size_t count)
{
    window_.resize(count);
    windowStart_ = offset;
    return file_.ReadAt(start_ + offset, window_.data(), count);
}

void FileDataArea::Fail(std::size_t count, std::uint64_t offset) const
{
    FatalError("Error code 2: failed to read archive data\r\nsize=%d pos=%d", static_cast<int>(count),
               static_cast<int>(start_ + offset));
}

void FileDataArea::ReportFailure() const
{
    Fail(failedCount_, failedOffset_);
}

std::uint32_t FileDataArea::checksum()
{
    format::RunningChecksum sum;
    // Fill sizes the window to the piece just read, so the step is exact: 2.5 MiB goes as 1, 1 and
    // 0.5 MiB.
    for (std::uint64_t offset = 0; offset < size_; offset += window_.size()) {
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(kReadAhead, size_ - offset));
        if (!Fill(offset, count))
            Fail(count, offset);
        sum.add(window_);
    }
    window_.clear();
    windowStart_ = 0;
    return sum.value();
}

format::ByteView FileDataArea::take(std::size_t count)
{
    if (position_ < windowStart_ || position_ + count > windowStart_ + window_.size()) {
        // The new window starts at position_, so an unused tail is read again; a count above 1 MiB
        // is read whole.
        const std::size_t fill = static_cast<std::size_t>(
            std::max<std::uint64_t>(count, std::min<std::uint64_t>(kReadAhead, size_ - position_)));
        // Only the first failure is kept for ReportFailure. The view returned still has the full
        // length, but its bytes are not valid data, so callers must check failed().
        if (!Fill(position_, fill) && !failed_) {
            failed_ = true;
            failedCount_ = fill;
            failedOffset_ = position_;
        }
    }
    const format::ByteView piece(window_.data() + (position_ - windowStart_), count);
    position_ += count;
    return piece;
}
