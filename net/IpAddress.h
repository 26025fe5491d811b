// IP_Address: an IPv4 address, four bytes a.b.c.d in network order. The
// all-zero address means "none".
#pragma once

#include "core/ListKey.h"
#include "core/String.h"

#include <cstdint>

struct IP_Address {
    unsigned char bytes[4] = {};

    bool operator==(const IP_Address&) const = default;
    bool IsNone() const { return !(bytes[0] | bytes[1] | bytes[2] | bytes[3]); }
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

// Four decimal numbers 0-255 separated by '.'; with whole, nothing may
// follow the fourth. out is changed only on success.
bool ParseIPv4(const char* text, IP_Address& out, bool whole);
// "a.b.c.d"; the empty text for the all-zero address.
String IPv4Text(const IP_Address& address);
