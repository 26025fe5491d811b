// IP_Address: an IPv4 address, four bytes a.b.c.d in network order. The
// all-zero address means "none".
#pragma once

#include "core/ListKey.h"

#include <cstdint>

struct IP_Address {
    unsigned char bytes[4] = {};

    bool operator==(const IP_Address&) const = default;
};

// In tables an address hashes as its four bytes read as a big-endian number.
template <>
struct ListKey<IP_Address> {
    static std::uint32_t Hash(const IP_Address& key)
    {
        return std::uint32_t{key.bytes[0]} << 24 | std::uint32_t{key.bytes[1]} << 16 |
               std::uint32_t{key.bytes[2]} << 8 | key.bytes[3];
    }
    static bool Equal(const IP_Address& a, const IP_Address& b) { return a == b; }
};
