// A growable array of trivially copyable items on the core allocator, for
// the scratch lists of the library's own algorithms.
#pragma once

#include <cstring>
#include <type_traits>

#include "core/Allocator.h"
#include "core/Fatal.h"

template <class T>
class PodBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PodBuffer() = default;
    PodBuffer(const PodBuffer&) = delete;
    PodBuffer& operator=(const PodBuffer&) = delete;
    ~PodBuffer() { CoreFree(items_); }

    int Count() const { return count_; }
    T& operator[](int i) { return items_[i]; }
    const T& operator[](int i) const { return items_[i]; }
    const T* Items() const { return items_; }

    // Capacity runs 16, 32, 64 and so on, so the 17th Add is the first that reallocates. Pointers
    // from Items() and references from operator[] may dangle after such a growth.
    void Add(const T& item)
    {
        if (count_ == capacity_) {
            // Keeps the doubled byte size under 2^31: with 4-byte items the limit is 268435455,
            // and twice that is still below 2147483648 bytes.
            CORE_CHECK(capacity_ < 0x3FFFFFFF / static_cast<int>(sizeof(T)));
            capacity_ = capacity_ ? capacity_ * 2 : 16;
            items_ = static_cast<T*>(CoreRealloc(items_, sizeof(T) * capacity_));
        }
        items_[count_++] = item;
    }

    // The allocation stays for refilling; the destructor releases it.
    void Clear() { count_ = 0; }

private:
    T* items_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
};
