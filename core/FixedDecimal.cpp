/*
 * Writes the digits of a double rounded to a given number of decimals, using exact arithmetic on
 * big integers. FixedDigits takes the mantissa and the power of two apart, multiplies by a power
 * of ten, shifts the binary fraction out and rounds what is left; WriteDecimal turns the integer
 * into characters. The result has no point, sign or closing zero: the last `decimals` digits are
 * the fraction, so 1.5 with two decimals gives "150". The value must be finite, since its exponent
 * is read as that of an ordinary number.
 */
#include "core/FixedDecimal.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t kChunk = 1000000000;  // nine decimal digits
constexpr int kChunkDigits = 9;

// An unsigned integer of up to 3,680 bits, least significant word first:
// room for a 53-bit mantissa times 10^1074, or shifted left by 971.
class BigNumber {
public:
    explicit BigNumber(std::uint64_t value)
    {
        words_[0] = static_cast<std::uint32_t>(value);
        words_[1] = static_cast<std::uint32_t>(value >> 32);
        used_ = words_[1] ? 2 : words_[0] ? 1 : 0;
    }

    void Multiply(std::uint32_t factor)
    {
        std::uint32_t carry = 0;
        for (int i = 0; i < used_; ++i) {
            // Cannot overflow: the largest product plus the largest carry stays below 2^64.
            const std::uint64_t product = std::uint64_t(words_[i]) * factor + carry;
            words_[i] = static_cast<std::uint32_t>(product);
            carry = static_cast<std::uint32_t>(product >> 32);
        }
        if (carry)
            words_[used_++] = carry;
    }

    void MultiplyByPowerOfTen(int exponent)
    {
        // 10^20 takes two steps of 10^9 and one of 100.
        for (; exponent >= kChunkDigits; exponent -= kChunkDigits)
            Multiply(kChunk);
        std::uint32_t rest = 1;
        while (exponent-- > 0)
            rest *= 10;
        Multiply(rest);
    }

    void ShiftLeft(int bits)
    {
        const int words = bits / 32, shift = bits % 32;
        // Runs from the top down, so no word is overwritten before it is read. A shift of 0 is
        // treated apart, as a 32-bit word cannot be shifted by 32.
        for (int i = used_ - 1; i >= 0; --i) {
            words_[i + words + 1] |= shift ? words_[i] >> (32 - shift) : 0;
            words_[i + words] = words_[i] << shift;
        }
        for (int i = 0; i < words; ++i)
            words_[i] = 0;
        used_ += words + 1;
        Trim();
    }

    // The bits pushed out are lost, so Bit and AnyBitBelow have to be asked first.
    void ShiftRight(int bits)
    {
        const int words = bits / 32, shift = bits % 32;
        for (int i = 0; i + words < used_; ++i) {
            const std::uint32_t high = i + words + 1 < used_ ? words_[i + words + 1] : 0;
            words_[i] = words_[i + words] >> shift | (shift ? high << (32 - shift) : 0);
        }
        used_ = used_ > words ? used_ - words : 0;
        Trim();
    }

    bool Bit(int index) const { return index / 32 < used_ && (words_[index / 32] >> (index % 32) & 1); }

    bool AnyBitBelow(int index) const
    {
        for (int i = 0; i < index / 32 && i < used_; ++i)
            if (words_[i])
                return true;
        return index / 32 < used_ && (words_[index / 32] & ((1u << (index % 32)) - 1));
    }

    void Increment()
    {
        int i = 0;
        while (i < used_ && ++words_[i] == 0)
            ++i;
        // Reached when every word wrapped to 0 or the number was 0: 0.6 with no decimals becomes 1
        // here.
        if (i == used_)
            words_[used_++] = 1;
    }

    // Divides by 10^9 and returns the remainder.
    std::uint32_t DivideByChunk()
    {
        std::uint64_t remainder = 0;
        for (int i = used_ - 1; i >= 0; --i) {
            // The remainder is below 10^9, so the quotient fits one word.
            const std::uint64_t part = remainder << 32 | words_[i];
            words_[i] = static_cast<std::uint32_t>(part / kChunk);
            remainder = part % kChunk;
        }
        Trim();
        return static_cast<std::uint32_t>(remainder);
    }

    bool IsZero() const { return used_ == 0; }

private:
    void Trim()
    {
        // Keeps the top word in use nonzero; IsZero depends on it.
        while (used_ > 0 && words_[used_ - 1] == 0)
            --used_;
    }

    std::uint32_t words_[116] = {};
    int used_ = 0;
};

// The decimal digits of the number, most significant first, padded with
// leading zeros to `least` digits; returns their count.
int WriteDecimal(BigNumber number, int least, char* digits)
{
    char reversed[kFixedDigitsCapacity + kChunkDigits];
    int count = 0;
    while (!number.IsZero()) {
        std::uint32_t chunk = number.DivideByChunk();
        // Zeros inside a chunk count, so nine digits are written each time; the surplus at the top
        // is removed below.
        for (int i = 0; i < kChunkDigits; ++i, chunk /= 10)
            reversed[count++] = static_cast<char>('0' + chunk % 10);
    }
    while (count > 0 && reversed[count - 1] == '0')
        --count;
    while (count < least)
        reversed[count++] = '0';
    for (int i = 0; i < count; ++i)
        digits[i] = reversed[count - 1 - i];
    return count;
}

}  // namespace

int FixedDigits(double magnitude, int decimals, char* digits)
{
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    // Normal numbers have an implied top bit; zero and subnormal ones do not, and share the
    // exponent of biased 1.
    if (biased)
        mantissa |= std::uint64_t(1) << 52;
    // magnitude = mantissa * 2^exponent
    const int exponent = (biased ? biased : 1) - 1075;

    BigNumber number(mantissa);
    if (exponent >= 0) {
        number.ShiftLeft(exponent);
        const int count = WriteDecimal(number, 1, digits);
        std::memset(digits + count, '0', decimals);
        return count + decimals;
    }
    // Digits after the first -exponent fractional ones are all zero.
    const int shift = -exponent;
    const int exact = decimals < shift ? decimals : shift;
    number.MultiplyByPowerOfTen(exact);
    const bool above = number.Bit(shift - 1);
    const bool beyondHalf = number.AnyBitBelow(shift - 1);
    number.ShiftRight(shift);
    // Rounds to nearest, halves to even: 0.125 with two decimals is 12.5, stays 12 and is written
    // "012", while 0.375 is 37.5 and becomes 38.
    if (above && (beyondHalf || number.Bit(0)))
        number.Increment();
    const int count = WriteDecimal(number, exact + 1, digits);
    std::memset(digits + count, '0', decimals - exact);
    return count + decimals - exact;
}
