#include "format/Checksum.h"

namespace format {

uint32_t checksum(ByteView bytes)
{
    const size_t size = bytes.size();
    if (size == 0 || size > 0x7FFFFFFF)
        return kChecksumSeed;
    uint32_t sum = kChecksumSeed;
    size_t i = 0;
    for (; i + 4 <= size; i += 4)
        sum += static_cast<uint32_t>(bytes[i]) | static_cast<uint32_t>(bytes[i + 1]) << 8 |
               static_cast<uint32_t>(bytes[i + 2]) << 16 | static_cast<uint32_t>(bytes[i + 3]) << 24;
    for (; i < size; ++i)
        sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(bytes[i])));
    return sum + static_cast<uint32_t>(size);
}

}  // namespace format
