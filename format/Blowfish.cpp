/*
 * Enciphers and deciphers buffers in place, eight bytes at a time. The constructor copies the
 * initial tables and reworks them with the key, using encryptBlock() itself; after that nothing
 * changes them. encrypt() and decrypt() differ only in the block function that forEachBlock()
 * applies to the two halves it loads and stores back.
 */
#include "format/Blowfish.h"

#include "format/BlowfishTables.h"

#include <utility>

namespace format {

namespace {

uint32_t loadBigEndian(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

void storeBigEndian(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

template <typename Transform>
void forEachBlock(uint8_t* data, size_t size, Transform transform)
{
    // A size of 20 handles offsets 0 and 8 and leaves the last 4 bytes.
    for (size_t offset = 0; offset + 8 <= size; offset += 8) {
        uint32_t left = loadBigEndian(data + offset);
        uint32_t right = loadBigEndian(data + offset + 4);
        transform(left, right);
        storeBigEndian(data + offset, left);
        storeBigEndian(data + offset + 4, right);
    }
}

}  // namespace

Blowfish::Blowfish(const CipherKey& key) : p_(kBlowfishInitialP), s_(kBlowfishInitialS)
{
    // Key bytes 01 02 03 04 give the word 0x04030201. The top byte is widened before its shift so
    // that it cannot land in an int's sign bit.
    const uint32_t words[2] = {
        static_cast<uint32_t>(key[0] | key[1] << 8 | key[2] << 16) | static_cast<uint32_t>(key[3]) << 24,
        static_cast<uint32_t>(key[4] | key[5] << 8 | key[6] << 16) | static_cast<uint32_t>(key[7]) << 24,
    };
    for (size_t i = 0; i < p_.size(); ++i)
        p_[i] ^= words[i % 2];

    // One running pair goes through all 521 encryptions (9 for P, 512 for S). Each uses the
    // entries already replaced, so neither the order nor the carry-over between the loops may
    // change.
    uint32_t left = 0, right = 0;
    for (size_t i = 0; i < p_.size(); i += 2) {
        encryptBlock(left, right);
        p_[i] = left;
        p_[i + 1] = right;
    }
    for (auto& box : s_) {
        for (size_t i = 0; i < box.size(); i += 2) {
            encryptBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

uint32_t Blowfish::round(uint32_t half) const
{
    return ((s_[0][half >> 24] + s_[1][(half >> 16) & 0xFF]) ^ s_[2][(half >> 8) & 0xFF]) +
           s_[3][half & 0xFF];
}

void Blowfish::encryptBlock(uint32_t& left, uint32_t& right) const
{
    for (size_t i = 0; i < 16; ++i) {
        left ^= p_[i];
        right ^= round(left);
        std::swap(left, right);
    }
    // Undoes the loop's last swap, so that p_[16] and p_[17] meet the proper halves.
    std::swap(left, right);
    right ^= p_[16];
    left ^= p_[17];
}

void Blowfish::decryptBlock(uint32_t& left, uint32_t& right) const
{
    // The same rounds with the subkeys backwards: 17 down to 2 here, then 1 and 0 below.
    for (size_t i = 17; i > 1; --i) {
        left ^= p_[i];
        right ^= round(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= p_[1];
    left ^= p_[0];
}

void Blowfish::encrypt(uint8_t* data, size_t size) const
{
    forEachBlock(data, size, [this](uint32_t& l, uint32_t& r) { encryptBlock(l, r); });
}

void Blowfish::decrypt(uint8_t* data, size_t size) const
{
    forEachBlock(data, size, [this](uint32_t& l, uint32_t& r) { decryptBlock(l, r); });
}

}  // namespace format
