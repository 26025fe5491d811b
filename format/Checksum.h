#pragma once
// The additive checksum of the archive: script, data area, every block,
// every file content and the stub.

#include "format/Bytes.h"

namespace format {

constexpr uint32_t kChecksumSeed = 0x79E2BC9D;

uint32_t checksum(ByteView bytes);

}  // namespace format
