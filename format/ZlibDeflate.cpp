// The compressing side of the zlib streams, apart from the inflating side so
// that the engine, which only inflates, links no compressor.
#include "format/ZlibStream.h"

#include <zlib.h>

#include <algorithm>

namespace format {

Bytes deflateBytes(ByteView plain, int level)
{
    z_stream stream{};
    deflateInit(&stream, level);
    Bytes stored;
    uint8_t piece[kZlibPiece];
    size_t offset = 0;
    int flush = Z_NO_FLUSH;
    do {
        const size_t inputSize = std::min(kZlibPiece, plain.size() - offset);
        stream.next_in = const_cast<Bytef*>(plain.data() + offset);
        stream.avail_in = static_cast<uInt>(inputSize);
        offset += inputSize;
        flush = offset == plain.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = piece;
            stream.avail_out = sizeof piece;
            deflate(&stream, flush);
            stored.insert(stored.end(), piece, piece + (sizeof piece - stream.avail_out));
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return stored;
}

}  // namespace format
