#pragma once
// Blowfish, 16 rounds, 64-bit blocks taken big-endian. The key schedule XORs
// the P-array with the key read as little-endian 32-bit words, cycling.

#include <array>
#include <cstddef>
#include <cstdint>

namespace format {

using CipherKey = std::array<uint8_t, 8>;

class Blowfish {
public:
    explicit Blowfish(const CipherKey& key);

    void encryptBlock(uint32_t& left, uint32_t& right) const;
    void decryptBlock(uint32_t& left, uint32_t& right) const;

    // Whole 8-byte blocks in place (ECB); a trailing partial block is left alone.
    void encrypt(uint8_t* data, size_t size) const;
    void decrypt(uint8_t* data, size_t size) const;

private:
    uint32_t round(uint32_t half) const;

    std::array<uint32_t, 18> p_;
    std::array<std::array<uint32_t, 256>, 4> s_;
};

}  // namespace format
