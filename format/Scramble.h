#pragma once
// The script's light scrambling without the cipher: byte i is XORed with byte
// (i mod 4) of the key taken little-endian. Applying it twice restores the bytes.

#include <cstddef>
#include <cstdint>
#include <span>

namespace format {

void scramble(std::span<uint8_t> bytes, uint32_t key);

}  // namespace format
