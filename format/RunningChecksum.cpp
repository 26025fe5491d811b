/*
 * Sums 32-bit words across piece boundaries by parking up to three leftover bytes in carry_
 * between add() calls; value() folds them in without changing any state, so it may be asked
 * between pieces.
 */
#include "format/RunningChecksum.h"

#include "format/Checksum.h"

namespace format {

void RunningChecksum::add(ByteView bytes)
{
    size_ += bytes.size();
    // Pieces of 3 and 6 bytes: the second gives 1 byte to the carried word, then one whole word,
    // and leaves 1 byte carried.
    while (carried_ != 0 && carried_ < 4 && !bytes.empty()) {
        carry_[carried_++] = bytes.front();
        bytes = bytes.subspan(1);
    }
    if (carried_ == 4) {
        wordSum_ += sumOfWords(carry_);
        carried_ = 0;
    }
    const size_t whole = bytes.size() / 4 * 4;
    wordSum_ += sumOfWords(bytes.first(whole));
    for (size_t i = whole; i < bytes.size(); ++i)
        carry_[carried_++] = bytes[i];
}

uint32_t RunningChecksum::value() const
{
    if (size_ == 0 || size_ > 0x7FFFFFFF)
        return kChecksumSeed;
    // The trailing bytes count as signed bytes, as checksum() adds them.
    uint32_t tail = 0;
    for (size_t i = 0; i < carried_; ++i)
        tail += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(carry_[i])));
    return kChecksumSeed + wordSum_ + tail + static_cast<uint32_t>(size_);
}

}  // namespace format
