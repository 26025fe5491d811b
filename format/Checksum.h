#pragma once
// The additive checksum of the archive: script, data area, every block,
// every file content and the stub.

#include "format/Bytes.h"

namespace format {

constexpr uint32_t kChecksumSeed = 0x79E2BC9D;

uint32_t checksum(ByteView bytes);

// The sum of the complete little-endian 32-bit words of `bytes` (modulo
// 2^32), without seed, tail bytes or length.
uint32_t sumOfWords(ByteView bytes);

}  // namespace format
