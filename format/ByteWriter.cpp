/*
 * Appends values to a growing buffer, low byte first, and reads or patches 16- and 32-bit fields
 * in an existing one. The writer's methods come down to little() or plain appends. The free
 * functions build each 32-bit access from two 16-bit ones, low half first.
 */
#include "format/ByteWriter.h"

#include <bit>

namespace format {

void ByteWriter::little(uint64_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ByteWriter::f64(double value)
{
    little(std::bit_cast<uint64_t>(value), 8);
}

void ByteWriter::date(const DateFields& value)
{
    // Must list the parts in the order in which ByteReader::date() reads them.
    for (int32_t part : {value.year, value.month, value.day, value.hour, value.minute, value.second})
        i32(part);
}

void ByteWriter::text(std::string_view value)
{
    // A zero byte inside `value` would end the text there when it is read back.
    bytes_.insert(bytes_.end(), value.begin(), value.end());
    bytes_.push_back(0);
}

void ByteWriter::wtext(std::u16string_view value)
{
    for (char16_t c : value)
        little(c, 2);
    little(0, 2);
}

// The caller keeps offset + 1 inside the buffer.
uint16_t loadU16(ByteView bytes, size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

uint32_t loadU32(ByteView bytes, size_t offset)
{
    return static_cast<uint32_t>(loadU16(bytes, offset)) | static_cast<uint32_t>(loadU16(bytes, offset + 2))
                                                               << 16;
}

void storeU16(Bytes& bytes, size_t offset, uint16_t value)
{
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void storeU32(Bytes& bytes, size_t offset, uint32_t value)
{
    storeU16(bytes, offset, static_cast<uint16_t>(value));
    storeU16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

}  // namespace format
