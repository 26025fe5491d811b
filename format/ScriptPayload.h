#pragma once
// The script as stored in the archive: zlib stream, then scrambled with the
// script checksum or, with ProductFlags2 bit 12, enciphered.

#include "format/Blowfish.h"
#include "format/Bytes.h"
#include "format/Codes.h"

#include <cstdint>

namespace format {

// `cipher` is null without ProductFlags2 bit 12. Code 47 when zlib reports
// an error.
Code unpackScript(ByteView stored, uint32_t scriptChecksum, const Blowfish* cipher, Bytes& inflated);

// Seals a zlib stream for storage. `padding` zero bytes follow the stream
// inside the scrambling; with the cipher there is none, since the cipher's
// length trailer has to end the buffer.
Bytes sealScript(Bytes zlibStream, uint32_t scrambleKey, const Blowfish* cipher, size_t padding);

}  // namespace format
