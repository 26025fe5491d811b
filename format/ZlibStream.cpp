/*
 * Inflates a zlib stream piece by piece straight into the result, which is kept larger than its
 * real content while the loop runs and cut to length at the end, on failure too.
 */
#include "format/ZlibStream.h"

#include <zlib.h>

#include <algorithm>

namespace format {

std::optional<Bytes> inflateBytes(ByteView stored)
{
    Bytes plain;
    if (!inflateAppend(stored, plain))
        return std::nullopt;
    return plain;
}

bool inflateAppend(ByteView stored, Bytes& out)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    // zlib writes straight into `out`, which grows ahead of it.
    size_t produced = out.size();
    size_t offset = 0;
    int status = Z_OK;
    bool failed = false;
    while (offset < stored.size() && status != Z_STREAM_END && !failed) {
        const size_t inputSize = std::min(kZlibPiece, stored.size() - offset);
        stream.next_in = const_cast<Bytef*>(stored.data() + offset);
        stream.avail_in = static_cast<uInt>(inputSize);
        do {
            // Growing to at least one and a half times the present size keeps the number of
            // reallocations low for large streams.
            if (out.size() - produced < kZlibPiece)
                out.resize(std::max({produced + kZlibPiece, out.capacity(), out.size() + out.size() / 2}));
            // zlib counts output space in 32 bits, so the room offered per call is capped at 1
            // GiB.
            const size_t room = std::min<size_t>(out.size() - produced, 1u << 30);
            stream.next_out = out.data() + produced;
            stream.avail_out = static_cast<uInt>(room);
            status = inflate(&stream, Z_NO_FLUSH);
            // Z_BUF_ERROR is left out on purpose: it only means that no progress was possible, as
            // when the previous call used up the input and filled the output exactly.
            if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR ||
                status == Z_STREAM_ERROR) {
                failed = true;
                break;
            }
            produced += room - stream.avail_out;
        } while (stream.avail_out == 0 && status != Z_STREAM_END);
        offset += inputSize - stream.avail_in;
    }
    inflateEnd(&stream);
    out.resize(produced);
    return !failed;
}

}  // namespace format
