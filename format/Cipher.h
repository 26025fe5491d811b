#pragma once
// Enciphered buffers of the archive (script and data blocks with ProductFlags2
// bit 12): the plain bytes, zero padding, then the plain length as a
// little-endian u32 ending the last 8-byte block, all enciphered in ECB mode.

#include "format/Blowfish.h"
#include "format/Bytes.h"

namespace format {

Bytes encipherBuffer(const Blowfish& cipher, ByteView plain);
size_t encipheredSize(size_t plainSize);

// A stored buffer that is empty or not a multiple of 8 bytes is returned as it
// is (not decoded); one whose length trailer is not between total - 12 and
// total - 4 comes back empty. The inflation or checksum that follows reports
// the damage either way.
Bytes decipherBuffer(const Blowfish& cipher, ByteView stored);

}  // namespace format
