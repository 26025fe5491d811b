/*
 * Sends buffers through deflateBytes and inflateBytes and checks the outcome for whole, empty,
 * padded, damaged and shortened streams. Sizes are multiples of kZlibPiece where a test needs more
 * than one piece.
 */
#include "format/ZlibStream.h"

#include <gtest/gtest.h>

namespace format {
namespace {

Bytes pseudoRandom(size_t size)
{
    Bytes data(size);
    uint32_t state = 7;
    for (uint8_t& byte : data) {
        // The seed is fixed, so runs see the same data. The unsigned product wraps, and the top
        // byte is taken because the low bits of such a generator repeat quickly.
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return data;
}

TEST(ZlibStream, RoundTripsAcrossManyPieces)
{
    const Bytes plain = pseudoRandom(5 * kZlibPiece + 123);  // incompressible: many pieces both ways
    const Bytes stored = deflateBytes(plain, 6);
    EXPECT_GT(stored.size(), 3 * kZlibPiece);
    EXPECT_EQ(inflateBytes(stored), plain);
}

TEST(ZlibStream, EmptyInputIsAValidStream)
{
    const Bytes stored = deflateBytes({}, 9);
    EXPECT_EQ(stored[0], 0x78);
    EXPECT_EQ(inflateBytes(stored), Bytes{});
}

TEST(ZlibStream, BytesAfterTheStreamEndAreIgnored)
{
    const Bytes plain(100000, 'x');
    Bytes stored = deflateBytes(plain, 6);
    stored.resize(stored.size() + 3 * kZlibPiece, 0xEE);
    EXPECT_EQ(inflateBytes(stored), plain);
}

TEST(ZlibStream, ErrorReportedByZlibFails)
{
    Bytes stored = deflateBytes(Bytes(10, 'a'), 6);
    // The first byte belongs to the zlib header, so flipping its bits makes the header invalid.
    stored[0] ^= 0xFF;
    EXPECT_FALSE(inflateBytes(stored).has_value());
}

TEST(ZlibStream, StreamCutShortYieldsWhatItHeld)
{
    const Bytes plain = pseudoRandom(3 * kZlibPiece);
    Bytes stored = deflateBytes(plain, 6);
    stored.resize(stored.size() / 2);
    std::optional<Bytes> partial = inflateBytes(stored);
    // A shortened stream counts as success and yields a strict prefix of the data.
    ASSERT_TRUE(partial.has_value());
    EXPECT_LT(partial->size(), plain.size());
    EXPECT_TRUE(std::equal(partial->begin(), partial->end(), plain.begin()));
}

}  // namespace
}  // namespace format
