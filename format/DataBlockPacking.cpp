// The writer's side of a data block, apart from the reader's so that the
// engine links no compressor.
#include "format/Cipher.h"
#include "format/DataBlock.h"
#include "format/ZlibStream.h"

namespace format {

Bytes encodeBlockPiece(ByteView piece, bool compressed, int level)
{
    return compressed ? deflateBytes(piece, level) : Bytes(piece.begin(), piece.end());
}

Bytes sealBlock(Bytes encoded, const Blowfish* cipher)
{
    return cipher ? encipherBuffer(*cipher, encoded) : encoded;
}

}  // namespace format
