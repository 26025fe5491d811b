#pragma once
// Sequential little-endian reader over a byte span. A read past the end is
// not an error by itself: fixed-size values come back with zero bytes for the
// missing part and byte strings are cut short; overran() then reports it.

#include "format/Bytes.h"
#include "format/DateFields.h"

#include <cstdint>
#include <string>

namespace format {

class ByteReader {
public:
    explicit ByteReader(ByteView bytes) : bytes_(bytes) {}

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    uint64_t u64();
    double f64();
    DateFields date();            // six i32
    std::string text();           // up to a zero byte (or the end)
    std::u16string wtext();       // UTF-16LE up to a zero code unit (or the end)
    ByteView view(size_t count);  // the next `count` bytes, cut at the end
    Bytes bytes(size_t count);

    size_t position() const { return position_; }
    size_t remaining() const { return bytes_.size() - position_; }
    bool overran() const { return overran_; }

private:
    uint64_t little(size_t width);

    ByteView bytes_;
    size_t position_ = 0;
    bool overran_ = false;
};

}  // namespace format
