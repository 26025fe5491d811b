#pragma once
// Little-endian byte writer, the mirror of ByteReader.

#include "format/Bytes.h"
#include "format/DateFields.h"

#include <cstdint>
#include <string_view>

namespace format {

class ByteWriter {
public:
    void u8(uint8_t value) { bytes_.push_back(value); }
    void u16(uint16_t value) { little(value, 2); }
    void u32(uint32_t value) { little(value, 4); }
    void i32(int32_t value) { little(static_cast<uint32_t>(value), 4); }
    void u64(uint64_t value) { little(value, 8); }
    void f64(double value);
    void date(const DateFields& value);     // six i32
    void text(std::string_view value);      // followed by a zero byte
    void wtext(std::u16string_view value);  // followed by a zero code unit
    void bytes(ByteView value) { bytes_.insert(bytes_.end(), value.begin(), value.end()); }

    size_t size() const { return bytes_.size(); }
    const Bytes& data() const { return bytes_; }
    Bytes take() { return std::move(bytes_); }

private:
    void little(uint64_t value, size_t width);

    Bytes bytes_;
};

// Little-endian access to a buffer at a fixed offset (PE fields and patches).
uint16_t loadU16(ByteView bytes, size_t offset);
uint32_t loadU32(ByteView bytes, size_t offset);
void storeU16(Bytes& bytes, size_t offset, uint16_t value);
void storeU32(Bytes& bytes, size_t offset, uint32_t value);

}  // namespace format
