/*
 * Pins down the checksum's arithmetic: the seed plus the length in bytes, plus each whole
 * little-endian 32-bit word, plus each remaining byte as a signed value, all modulo 2^32.
 * RunningChecksum must reach the same value however the data are cut up. The random data use fixed
 * generator seeds, so a failure can be repeated.
 */
#include "format/Checksum.h"
#include "format/RunningChecksum.h"

#include <gtest/gtest.h>

#include <random>

namespace format {
namespace {

Bytes bytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

TEST(Checksum, EmptyDataGiveTheInitialValue)
{
    EXPECT_EQ(checksum({}), 0x79E2BC9Du);
}

TEST(Checksum, TailBytesAreAddedOneByOne)
{
    // 97 + 98 + 99 for the letters and 3 for the length make 297, or 0x129, above the seed.
    EXPECT_EQ(checksum(bytesOf("abc")), 0x79E2BDC6u);
}

TEST(Checksum, WholeWordsAreLittleEndianAndWrap)
{
    const Bytes data = {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x80};
    EXPECT_EQ(checksum(data), static_cast<uint32_t>(0x79E2BC9Du + 0xFFFFFFFFu + 0x80000001u + 8u));
}

TEST(Checksum, TailBytesCountAsSigned)
{
    const Bytes data = {1, 0, 0, 0, 0xFF, 0x80};
    EXPECT_EQ(checksum(data), static_cast<uint32_t>(0x79E2BC9Du + 1u - 1u - 128u + 6u));
}

// Words summed four at a time give the sums of the plain definition.
TEST(Checksum, LongDataEqualsTheWordByWordSum)
{
    Bytes data(4099);
    std::mt19937 random(5);
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(random());
    // The sizes lie around the 16-byte group of four words: below it, on it, just past it, and
    // with three tail bytes at 4099.
    for (size_t size : {4u, 15u, 16u, 17u, 63u, 4096u, 4099u}) {
        uint32_t expected = kChecksumSeed + static_cast<uint32_t>(size);
        size_t i = 0;
        for (; i + 4 <= size; i += 4)
            expected +=
                data[i] | data[i + 1] << 8 | data[i + 2] << 16 | static_cast<uint32_t>(data[i + 3]) << 24;
        for (; i < size; ++i)
            expected += static_cast<uint32_t>(static_cast<int8_t>(data[i]));
        EXPECT_EQ(checksum(ByteView(data).first(size)), expected) << size << " bytes";
    }
}

TEST(RunningChecksum, PiecesOfAnyLengthGiveTheWholeChecksum)
{
    Bytes bytes(1001);
    std::mt19937 random(7);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    // Lengths that are not multiples of 4 split words across pieces, so the running sum has to
    // carry unfinished words over.
    for (size_t pieceLength : {1u, 2u, 3u, 5u, 7u, 64u, 1001u}) {
        RunningChecksum running;
        for (size_t at = 0; at < bytes.size(); at += pieceLength)
            running.add(ByteView(bytes).subspan(at, std::min(pieceLength, bytes.size() - at)));
        EXPECT_EQ(running.value(), checksum(bytes)) << "pieces of " << pieceLength;
    }
    EXPECT_EQ(RunningChecksum().value(), kChecksumSeed);
}

}  // namespace
}  // namespace format
