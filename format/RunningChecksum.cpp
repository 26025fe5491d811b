#include "builder/RunningChecksum.h"

#include "format/Checksum.h"

namespace {

// format::checksum of whole words, less its seed and its length term.
uint32_t wordsOnly(format::ByteView words)
{
    if (words.empty())
        return 0;
    return format::checksum(words) - format::kChecksumSeed - static_cast<uint32_t>(words.size());
}

}  // namespace

void RunningChecksum::add(format::ByteView bytes)
{
    size_ += bytes.size();
    while (carried_ != 0 && carried_ < 4 && !bytes.empty()) {
        carry_[carried_++] = bytes.front();
        bytes = bytes.subspan(1);
    }
    if (carried_ == 4) {
        wordSum_ += wordsOnly(carry_);
        carried_ = 0;
    }
    size_t whole = bytes.size() / 4 * 4;
    wordSum_ += wordsOnly(bytes.first(whole));
    for (size_t i = whole; i < bytes.size(); ++i)
        carry_[carried_++] = bytes[i];
}

uint32_t RunningChecksum::value() const
{
    if (size_ == 0 || size_ > 0x7FFFFFFF)
        return format::kChecksumSeed;
    // The trailing bytes count as signed bytes, as format::checksum adds them.
    uint32_t tail = format::checksum(format::ByteView(carry_.data(), carried_));
    if (carried_ != 0)
        tail -= format::kChecksumSeed + static_cast<uint32_t>(carried_);
    else
        tail = 0;
    return format::kChecksumSeed + wordSum_ + tail + static_cast<uint32_t>(size_);
}
