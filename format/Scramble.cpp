/*
 * XORs in place; with key 0x11223344 the first byte meets 0x44.
 */
#include "format/Scramble.h"

namespace format {

void scramble(std::span<uint8_t> bytes, uint32_t key)
{
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= static_cast<uint8_t>(key >> (8 * (i % 4)));
}

}  // namespace format
