#pragma once
// One block of the data area: stored length L (i32), checksum of the stored
// bytes, then the L stored bytes: a piece of the record stream, deflated when
// ProductFlags bit 5 is set, then enciphered with ProductFlags2 bit 12.

#include "format/Blowfish.h"
#include "format/Bytes.h"
#include "format/Codes.h"

namespace format {

struct BlockCoding {
    bool compressed = false;
    const Blowfish* cipher = nullptr;  // null without the cipher
};

// A piece of the record stream as it is stored: deflated or not, then
// enciphered or not. The writer can damage the first step's output between
// the two.
Bytes encodeBlockPiece(ByteView piece, bool compressed, int level);
Bytes sealBlock(Bytes encoded, const Blowfish* cipher);

// Deciphers and inflates the stored bytes, appending the piece of the record
// stream to `out`. Code 60 when they do not inflate.
Code unpackBlock(ByteView stored, const BlockCoding& coding, Bytes& out);

}  // namespace format
