#pragma once
// One block of the data area: stored length L (i32), checksum of the stored
// bytes, then the L stored bytes: a piece of the record stream, deflated when
// ProductFlags bit 5 is set, then enciphered with ProductFlags2 bit 12.

#include "format/Blowfish.h"
#include "format/Bytes.h"
#include "format/Codes.h"
#include "format/DataAreaSource.h"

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

// A block as the data area stores it: the bytes after its frame, and the
// checksum the frame gives them.
struct StoredBlock {
    ByteView bytes;
    uint32_t checksum = 0;
};

// The next block of `source`, its bytes as the source keeps them: 61 for a
// length that is not positive (an exhausted source reads as length 0), 63
// for one longer than the rest, -3 when the source could not read.
Code takeBlock(DataAreaSource& source, StoredBlock& block);

// Checks the stored bytes against their checksum (62), then deciphers and
// inflates them (60 when they do not inflate), appending the piece of the
// record stream to `out`.
Code openBlock(const StoredBlock& block, const BlockCoding& coding, Bytes& out);

}  // namespace format
