/*
 * Pads a copy of a buffer to whole 8-byte blocks ending in its length and enciphers it, or
 * deciphers a copy and cuts it back to that length.
 */
#include "format/Cipher.h"

#include "format/ByteWriter.h"

namespace format {

size_t encipheredSize(size_t plainSize)
{
    // Room for the 4 length bytes, rounded up: 4 plain bytes take 8, 5 take 16.
    return (plainSize + 4 + 7) / 8 * 8;
}

Bytes encipherBuffer(const Blowfish& cipher, ByteView plain)
{
    const size_t total = encipheredSize(plain.size());
    Bytes stored(plain.begin(), plain.end());
    stored.resize(total, 0);
    storeU32(stored, total - 4, static_cast<uint32_t>(plain.size()));
    cipher.encrypt(stored.data(), stored.size());
    return stored;
}

Bytes decipherBuffer(const Blowfish& cipher, ByteView stored)
{
    Bytes plain(stored.begin(), stored.end());
    if (plain.empty() || plain.size() % 8 != 0)
        return plain;
    cipher.decrypt(plain.data(), plain.size());
    const int64_t total = static_cast<int64_t>(plain.size());
    const int64_t length = loadU32(plain, plain.size() - 4);
    // For 16 stored bytes, lengths 4 to 12 pass. The signed type matters at total 8, where the
    // lower bound is -4.
    if (length < total - 12 || length > total - 4) {
        plain.clear();
    } else {
        plain.resize(static_cast<size_t>(length));
    }
    return plain;
}

}  // namespace format
