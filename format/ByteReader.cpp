/*
 * Turns bytes into numbers, dates and texts by moving one position forward through a borrowed
 * span. Fixed-size values go through little(), while texts and views check for the end themselves;
 * a short read sets overran_, which is not cleared again. position_ never passes the end, which
 * keeps remaining() from wrapping below zero.
 */
#include "format/ByteReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace format {

uint64_t ByteReader::little(size_t width)
{
    uint64_t value = 0;
    // Bytes 34 12 give 0x1234; with only 34 left the result is 0x34 and overran_ is set.
    for (size_t i = 0; i < width; ++i) {
        if (position_ < bytes_.size())
            value |= static_cast<uint64_t>(bytes_[position_++]) << (8 * i);
        else
            overran_ = true;
    }
    return value;
}

uint8_t ByteReader::u8()
{
    return static_cast<uint8_t>(little(1));
}
uint16_t ByteReader::u16()
{
    return static_cast<uint16_t>(little(2));
}
uint32_t ByteReader::u32()
{
    return static_cast<uint32_t>(little(4));
}
uint64_t ByteReader::u64()
{
    return little(8);
}
double ByteReader::f64()
{
    return std::bit_cast<double>(little(8));
}

DateFields ByteReader::date()
{
    DateFields d;
    // The order of this list is the stored order.
    for (int32_t* part : {&d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second})
        *part = i32();
    return d;
}

std::string ByteReader::text()
{
    std::string value;
    while (true) {
        if (position_ >= bytes_.size()) {
            overran_ = true;
            return value;
        }
        char c = static_cast<char>(bytes_[position_++]);
        if (c == 0)
            return value;
        value.push_back(c);
    }
}

std::u16string ByteReader::wtext()
{
    std::u16string value;
    while (true) {
        // A lone last byte is no code unit: it is skipped, so the reader stands at the end, and
        // the text so far is returned.
        if (remaining() < 2) {
            position_ = bytes_.size();
            overran_ = true;
            return value;
        }
        char16_t c = static_cast<char16_t>(u16());
        if (c == 0)
            return value;
        value.push_back(c);
    }
}

ByteView ByteReader::view(size_t count)
{
    // With 3 bytes left, view(5) returns those 3 and sets overran_.
    size_t available = std::min(count, remaining());
    if (available < count)
        overran_ = true;
    ByteView part = bytes_.subspan(position_, available);
    position_ += available;
    return part;
}

Bytes ByteReader::bytes(size_t count)
{
    ByteView part = view(count);
    return Bytes(part.begin(), part.end());
}

}  // namespace format
