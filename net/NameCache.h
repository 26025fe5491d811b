// The cache of recently resolved host names: lower-cased name to
// DNS_Cache_Data, at most 2,500 entries, the least recently used dropped
// first. Names longer than 98 characters are neither stored nor looked up.
// Shared by all threads; every operation holds its critical section.
#pragma once

#include "core/CriticalSection.h"
#include "core/List.h"
#include "core/String.h"
#include "net/IpAddress.h"

#include <cstdint>

template <typename Address>
struct DNS_Cache_Data {
    std::uint32_t storedTick = 0;
    Address address{};
};

constexpr int kNameCacheSize = 2500;
constexpr int kLongestCachedName = 98;

class NameCache {
public:
    using TickSource = std::uint32_t (*)();

    explicit NameCache(TickSource ticks);
    NameCache(const NameCache&) = delete;
    NameCache& operator=(const NameCache&) = delete;

    // Without anyAge only entries stored less than an hour ago count. A hit
    // becomes the most recently used entry.
    bool Lookup(const String& name, IP_Address& out, bool anyAge);
    // Stores name -> (now, address) unless the address is all zero.
    void Store(const String& name, const IP_Address& address);
    int Count();

private:
    CriticalSection section_;
    TickSource ticks_;
    List<String, DNS_Cache_Data<IP_Address>> entries_;
};
