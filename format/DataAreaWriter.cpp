/*
 * Builds the data area in memory in three passes: the records become one stream, the stream is cut
 * into pieces, and each piece is encoded, sealed and framed. Each requested fault is worked in at
 * the pass it concerns, and what is computed later covers the altered bytes. No files and no
 * faults give an empty area.
 */
#include "format/DataAreaWriter.h"

#include "format/ByteWriter.h"
#include "format/Checksum.h"
#include "format/FileRecordCodec.h"

#include <algorithm>

namespace format {

namespace {

Bytes recordStream(const std::vector<FileRecord>& files, const WriterFaults& faults)
{
    ByteWriter stream;
    for (size_t i = 0; i < files.size(); ++i) {
        // Each record goes into its own writer first, because its length must precede it in the
        // stream.
        ByteWriter fields;
        uint32_t contentChecksum = checksum(files[i].content);
        if (i == 0 && hasFault(faults, WriterFault::ContentChecksumWrong))
            ++contentChecksum;
        writeFileRecordFields(fields, files[i], contentChecksum);
        stream.u32(static_cast<uint32_t>(fields.size()));
        stream.bytes(fields.data());
    }
    return stream.take();
}

std::vector<Bytes> cutIntoPieces(const Bytes& stream, size_t blockSize, const WriterFaults& faults)
{
    std::vector<Bytes> pieces;
    // A stream of 10 bytes with blockSize 4 gives pieces of 4, 4 and 2. blockSize must be above 0,
    // or offset would not advance.
    for (size_t offset = 0; offset < stream.size(); offset += blockSize) {
        const size_t size = std::min(blockSize, stream.size() - offset);
        pieces.emplace_back(stream.begin() + static_cast<ptrdiff_t>(offset),
                            stream.begin() + static_cast<ptrdiff_t>(offset + size));
    }
    if (hasFault(faults, WriterFault::ExtraRecordStreamBytes)) {
        // An empty stream has no last piece to extend, so one is made.
        if (pieces.empty())
            pieces.emplace_back();
        pieces.back().push_back(0);
    }
    if (hasFault(faults, WriterFault::ExtraBlockAtEnd))
        pieces.push_back(Bytes{0});
    return pieces;
}

Bytes framedBlocks(const std::vector<Bytes>& pieces, const BlockCoding& coding, int level,
                   const WriterFaults& faults)
{
    ByteWriter area;
    if (hasFault(faults, WriterFault::EmptyBlockFirst)) {
        // takeBlock() answers a frame of length 0 with BlockLengthNotPositive, before it looks at
        // the checksum.
        area.i32(0);
        area.u32(checksum({}));
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        Bytes encoded = encodeBlockPiece(pieces[i], coding.compressed, level);
        // Damaged before sealing, so the block's checksum covers the damaged bytes and still
        // matches; only the unpacking can notice.
        if (i == 0 && hasFault(faults, WriterFault::BlockStreamDamaged) && !encoded.empty())
            encoded[0] ^= 0xFF;
        const Bytes stored = sealBlock(std::move(encoded), coding.cipher);
        int32_t length = static_cast<int32_t>(stored.size());
        // Nothing follows the last block, so a length one too high exceeds the rest and reads as
        // BlockLongerThanRest.
        if (i + 1 == pieces.size() && hasFault(faults, WriterFault::LastBlockLengthTooLong))
            ++length;
        // Taken over the sealed bytes, since openBlock() compares it before deciphering.
        uint32_t blockChecksum = checksum(stored);
        if (i == 0 && hasFault(faults, WriterFault::BlockChecksumWrong))
            ++blockChecksum;
        area.i32(length);
        area.u32(blockChecksum);
        area.bytes(stored);
    }
    return area.take();
}

}  // namespace

Bytes writeDataArea(const std::vector<FileRecord>& files, const BlockCoding& coding, int level,
                    size_t blockSize, const WriterFaults& faults)
{
    return framedBlocks(cutIntoPieces(recordStream(files, faults), blockSize, faults), coding, level, faults);
}

}  // namespace format
