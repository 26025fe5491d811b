/*
 * Reads a block in two steps: takeBlock() cuts it out of the source, and openBlock() checks and
 * unpacks it. Only the first step touches the source, so the second needs no more than the block's
 * bytes to be still valid. Both report the first failure as a code.
 */
#include "format/DataBlock.h"

#include "format/ByteReader.h"
#include "format/Checksum.h"
#include "format/Cipher.h"
#include "format/ZlibStream.h"

#include <algorithm>

namespace format {

Code takeBlock(DataAreaSource& source, StoredBlock& block)
{
    // Near the end fewer than 8 bytes are taken, and the reader fills the missing ones with zeros.
    ByteReader frame(source.take(static_cast<size_t>(std::min<uint64_t>(8, source.remaining()))));
    if (source.failed())
        return Code::DataAreaUnreadable;
    const int32_t length = frame.i32();
    block.checksum = frame.u32();
    // Must come before the casts below, which would turn a negative length into a huge one.
    if (length <= 0)
        return Code::BlockLengthNotPositive;
    if (static_cast<uint64_t>(length) > source.remaining())
        return Code::BlockLongerThanRest;
    // The frame's values are already copied out, as this take may end the validity of its view.
    block.bytes = source.take(static_cast<size_t>(length));
    return source.failed() ? Code::DataAreaUnreadable : Code::Ok;
}

Code openBlock(const StoredBlock& block, const BlockCoding& coding, Bytes& out)
{
    if (checksum(block.bytes) != block.checksum)
        return Code::BlockChecksumMismatch;
    ByteView stored = block.bytes;
    // Declared outside the branch because `stored` points into it until the end.
    Bytes deciphered;
    if (coding.cipher) {
        deciphered = decipherBuffer(*coding.cipher, stored);
        stored = deciphered;
    }
    if (!coding.compressed) {
        out.insert(out.end(), stored.begin(), stored.end());
        return Code::Ok;
    }
    return inflateAppend(stored, out) ? Code::Ok : Code::BlockNotInflatable;
}

}  // namespace format
