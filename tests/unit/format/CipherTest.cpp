/*
 * Tests the cipher at three levels: single Blowfish blocks against published vectors, whole
 * buffers that carry their plain length in an enciphered trailer, and the simple XOR scramble. The
 * buffer tests first go through encipherBuffer and decipherBuffer together, then build enciphered
 * buffers by hand to reach trailer values that encipherBuffer would not write.
 */
#include "format/Blowfish.h"
#include "format/ByteWriter.h"
#include "format/Cipher.h"
#include "format/Scramble.h"

#include <gtest/gtest.h>

namespace format {
namespace {

struct Vector {
    CipherKey key;
    uint32_t plainLeft, plainRight, cipherLeft, cipherRight;
};

// Published test vectors of the cipher; their keys are written here in the
// byte order that gives the published 32-bit key words when read
// little-endian (the schedule's one difference).
class BlowfishVectors : public ::testing::TestWithParam<Vector> {};

// The block functions work in place, so decryption starts from the words that encryption left and
// has to bring back the plain ones.
TEST_P(BlowfishVectors, EncryptAndDecrypt)
{
    const Vector& v = GetParam();
    Blowfish cipher(v.key);
    uint32_t left = v.plainLeft, right = v.plainRight;
    cipher.encryptBlock(left, right);
    EXPECT_EQ(left, v.cipherLeft);
    EXPECT_EQ(right, v.cipherRight);
    cipher.decryptBlock(left, right);
    EXPECT_EQ(left, v.plainLeft);
    EXPECT_EQ(right, v.plainRight);
}

INSTANTIATE_TEST_SUITE_P(
    Published, BlowfishVectors,
    ::testing::Values(
        Vector{{0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0x4EF99745, 0x6198DD78},
        Vector{
            {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFF, 0xFFFFFFFF, 0x51866FD5, 0xB85ECB8A},
        // published key 30000000 00000000
        Vector{{0, 0, 0, 0x30, 0, 0, 0, 0}, 0x10000000, 0x00000001, 0x7D856F9A, 0x613063F2},
        Vector{{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11},
               0x11111111,
               0x11111111,
               0x2466DD87,
               0x8B963C9D}));

// The expected bytes are the words 0x4EF99745 and 0x6198DD78 with the highest byte first. Block
// words are thus big-endian, although the key words are read little-endian.
TEST(Blowfish, BlocksAreTakenBigEndian)
{
    Blowfish cipher({});
    uint8_t block[8] = {};
    cipher.encrypt(block, sizeof block);
    const uint8_t expected[8] = {0x4E, 0xF9, 0x97, 0x45, 0x61, 0x98, 0xDD, 0x78};
    EXPECT_TRUE(std::equal(block, block + 8, expected));
}

const CipherKey kKey = {1, 2, 3, 4, 5, 6, 7, 8};

// The stored size is a multiple of 8 with room for the data and a 4-byte trailer. A length of 5
// allows 9 to 17 bytes, which leaves only 16. Lengths 0 to 19 cover every remainder modulo 8,
// including the empty buffer.
TEST(CipherBuffer, RoundTripsEveryLengthWithItsTrailer)
{
    Blowfish cipher(kKey);
    for (size_t length = 0; length < 20; ++length) {
        Bytes plain(length);
        for (size_t i = 0; i < length; ++i)
            plain[i] = static_cast<uint8_t>(i * 7 + 1);
        const Bytes stored = encipherBuffer(cipher, plain);
        ASSERT_EQ(stored.size() % 8, 0u);
        ASSERT_GE(stored.size(), length + 4);
        ASSERT_LE(stored.size(), length + 12);
        EXPECT_EQ(decipherBuffer(cipher, stored), plain) << length;
    }
}

TEST(CipherBuffer, WrongSizeIsLeftAsItIs)
{
    Blowfish cipher(kKey);
    const Bytes stored = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(decipherBuffer(cipher, stored), stored);
    EXPECT_TRUE(decipherBuffer(cipher, {}).empty());
}

// Puts a chosen trailer in the last 4 bytes and enciphers the whole. The total must be a multiple
// of 8, as the cipher works in 8-byte blocks.
Bytes encipheredWithTrailer(const Blowfish& cipher, size_t total, uint32_t trailer)
{
    Bytes plain(total, 0xAA);
    storeU32(plain, total - 4, trailer);
    cipher.encrypt(plain.data(), plain.size());
    return plain;
}

// With a total of 16 the trailer may be 4 to 12, and it becomes the length of the result. The
// values just outside, 3 and 13, give an empty result, and so does 0xFFFFFFFF, which must not slip
// through as -1 or by wrapping round.
TEST(CipherBuffer, TrailerMustLieBetweenTotalMinus12AndTotalMinus4)
{
    Blowfish cipher(kKey);
    EXPECT_EQ(decipherBuffer(cipher, encipheredWithTrailer(cipher, 16, 4)).size(), 4u);
    EXPECT_EQ(decipherBuffer(cipher, encipheredWithTrailer(cipher, 16, 12)).size(), 12u);
    EXPECT_TRUE(decipherBuffer(cipher, encipheredWithTrailer(cipher, 16, 3)).empty());
    EXPECT_TRUE(decipherBuffer(cipher, encipheredWithTrailer(cipher, 16, 13)).empty());
    EXPECT_TRUE(decipherBuffer(cipher, encipheredWithTrailer(cipher, 16, 0xFFFFFFFF)).empty());
}

// The four key bytes repeat from the lowest one, so bytes 5 and 6 get 0x11 and 0x22 again. XOR
// undoes itself, which is why a second call restores the zeros.
TEST(Scramble, XorsWithTheKeyBytesLittleEndian)
{
    Bytes data(6, 0);
    scramble(data, 0x44332211);
    EXPECT_EQ(data, (Bytes{0x11, 0x22, 0x33, 0x44, 0x11, 0x22}));
    scramble(data, 0x44332211);
    EXPECT_EQ(data, Bytes(6, 0));
}

}  // namespace
}  // namespace format
