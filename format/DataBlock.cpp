#include "format/DataBlock.h"

#include "format/Cipher.h"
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

Code unpackBlock(ByteView stored, const BlockCoding& coding, Bytes& piece)
{
    Bytes plain =
        coding.cipher ? decipherBuffer(*coding.cipher, stored) : Bytes(stored.begin(), stored.end());
    if (!coding.compressed) {
        piece = std::move(plain);
        return Code::Ok;
    }
    std::optional<Bytes> inflated = inflateBytes(plain);
    if (!inflated)
        return Code::BlockNotInflatable;
    piece = std::move(*inflated);
    return Code::Ok;
}

}  // namespace format
