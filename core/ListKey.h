// How a List hashes and compares its keys. Integer, pointer and handle keys
// hash to their own value; other key types specialise ListKey.
#pragma once

#include "core/String.h"

#include <cstdint>
#include <type_traits>

template <typename K>
struct ListKey {
    static_assert(std::is_integral_v<K> || std::is_enum_v<K> || std::is_pointer_v<K>,
                  "a List key type needs a ListKey specialisation");

    static std::uint32_t Hash(const K& key)
    {
        if constexpr (std::is_pointer_v<K>)
            return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(key));
        else
            return static_cast<std::uint32_t>(key);
    }
    static bool Equal(const K& a, const K& b) { return a == b; }
};

// Text keys hash with String::Hash and compare by length and bytes, so they
// are case-sensitive.
template <>
struct ListKey<String> {
    static std::uint32_t Hash(const String& key) { return key.Hash(); }
    static bool Equal(const String& a, const String& b) { return a.Equals(b); }
};
