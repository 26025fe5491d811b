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

std::optional<Bytes> inflateBytes(ByteView stored)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    Bytes plain;
    uint8_t piece[kZlibPiece];
    size_t offset = 0;
    int status = Z_OK;
    while (offset < stored.size() && status != Z_STREAM_END) {
        const size_t inputSize = std::min(kZlibPiece, stored.size() - offset);
        stream.next_in = const_cast<Bytef*>(stored.data() + offset);
        stream.avail_in = static_cast<uInt>(inputSize);
        do {
            stream.next_out = piece;
            stream.avail_out = sizeof piece;
            status = inflate(&stream, Z_NO_FLUSH);
            if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR ||
                status == Z_STREAM_ERROR) {
                inflateEnd(&stream);
                return std::nullopt;
            }
            plain.insert(plain.end(), piece, piece + (sizeof piece - stream.avail_out));
        } while (stream.avail_out == 0 && status != Z_STREAM_END);
        offset += inputSize - stream.avail_in;
    }
    inflateEnd(&stream);
    return plain;
}

}  // namespace format
