// Vector of T: the elements by value in one block of exactly count elements.
// Every change of count builds a new block (default-constructed, then the
// surviving elements copy-assigned) and destroys the old one; there is no
// spare capacity. Meant for small lists that are built once.
#pragma once

#include "core/Allocator.h"
#include "core/Fatal.h"
#include "core/IndexedCollection.h"
#include "core/SortByPosition.h"

#include <cstdint>
#include <new>
#include <utility>

template <typename T>
class Vector final : public IndexedCollection<T> {
    using IndexedCollection<T>::count_;
    using IndexedCollection<T>::Valid;

public:
    using typename Collection<T>::Comparator;

    Vector() = default;
    // count default elements.
    explicit Vector(int count) { Replace(NewBlock(count), count > 0 ? count : 0); }
    Vector(const Vector& other) : IndexedCollection<T>() { *this = other; }
    Vector(Vector&& other) noexcept : IndexedCollection<T>() { *this = std::move(other); }
    Vector& operator=(const Vector& other)
    {
        if (this != &other) {
            T* block = NewBlock(other.count_);
            CopyRange(block, other.elements_, other.count_);
            Replace(block, other.count_);
        }
        return *this;
    }
    // Hands the block over and leaves other empty.
    Vector& operator=(Vector&& other) noexcept
    {
        if (this != &other) {
            Replace(other.elements_, other.count_);
            other.elements_ = nullptr;
            other.count_ = 0;
        }
        return *this;
    }
    ~Vector() { DeleteBlock(elements_); }

    void AddAll(const Collection<T>& other) override
    {
        if (other.IsEmpty())
            return;
        int total = count_ + other.Count();
        T* block = NewBlock(total);
        CopyRange(block, elements_, count_);
        T* to = block + count_;
        for (const T& item : other)
            *to++ = item;
        Replace(block, total);
    }

    void Clear() override { Replace(nullptr, 0); }

    void RotateLeft(int n) override
    {
        n = this->RotationSteps(n);
        if (n == 0)
            return;
        T* block = NewBlock(count_);
        CopyRange(block, elements_ + n, count_ - n);
        CopyRange(block + count_ - n, elements_, n);
        Replace(block, count_);
    }

    void EraseRange(int first, int last) override
    {
        if (!this->ClipRange(first, last))
            return;
        int remaining = count_ - (last - first + 1);
        T* block = NewBlock(remaining);
        CopyRange(block, elements_, first);
        CopyRange(block + first, elements_ + last + 1, count_ - last - 1);
        Replace(block, remaining);
    }

    T& AddDefault() override
    {
        SetCount(count_ + 1);
        return elements_[count_ - 1];
    }

    T& InsertCopyAt(int index, const T& item) override
    {
        index = this->InsertionIndex(index);
        T* block = NewBlock(count_ + 1);
        CopyRange(block, elements_, index);
        block[index] = item;
        CopyRange(block + index + 1, elements_ + index, count_ - index);
        Replace(block, count_ + 1);
        return elements_[index];
    }

    T* AtOrNull(int index) override { return Valid(index) ? elements_ + index : nullptr; }

    void Reverse() override
    {
        for (int i = 0, j = count_ - 1; i < j; ++i, --j)
            std::swap(elements_[i], elements_[j]);
    }

    void SetCount(int n) override
    {
        if (n < 0)
            n = 0;
        if (n == count_)
            return;
        T* block = NewBlock(n);
        CopyRange(block, elements_, n < count_ ? n : count_);
        Replace(block, n);
    }

    void Sort(Comparator comparator) override
    {
        if (count_ < 2)
            return;
        auto* order = static_cast<const T**>(CoreRealloc(nullptr, sizeof(T*) * count_));
        for (int i = 0; i < count_; ++i)
            order[i] = elements_ + i;
        SortByPosition(order, count_, [comparator](const T* a, const T* b) { return comparator(*a, *b); });
        T* block = NewBlock(count_);
        for (int i = 0; i < count_; ++i)
            block[i] = *order[i];
        CoreFree(order);
        Replace(block, count_);
    }

    bool Swap(int i, int j) override
    {
        if (!Valid(i) || !Valid(j) || i == j)
            return false;
        std::swap(elements_[i], elements_[j]);
        return true;
    }

private:
    // The 32-bit element count sits just before the first element, as an
    // array new lays it out.
    static constexpr std::size_t kHeader = alignof(T) > 4 ? alignof(T) : 4;

    static T* NewBlock(int n)
    {
        if (n <= 0)
            return nullptr;
        // The block's size must fit in a size_t, as String's capacity does.
        CORE_CHECK(static_cast<std::size_t>(n) <= (SIZE_MAX - kHeader) / sizeof(T));
        auto* raw = static_cast<unsigned char*>(CoreRealloc(nullptr, kHeader + sizeof(T) * n));
        *reinterpret_cast<std::int32_t*>(raw + kHeader - 4) = n;
        T* elements = reinterpret_cast<T*>(raw + kHeader);
        for (int i = 0; i < n; ++i)
            new (elements + i) T();
        return elements;
    }

    static void DeleteBlock(T* elements)
    {
        if (!elements)
            return;
        auto* raw = reinterpret_cast<unsigned char*>(elements) - kHeader;
        for (int i = *reinterpret_cast<std::int32_t*>(raw + kHeader - 4); i-- > 0;)
            elements[i].~T();
        CoreFree(raw);
    }

    static void CopyRange(T* to, const T* from, int n)
    {
        for (int i = 0; i < n; ++i)
            to[i] = from[i];
    }

    // The old block is destroyed only after the new one is in place, so an
    // item taken from this vector stays valid while it is being copied.
    void Replace(T* block, int n)
    {
        T* old = elements_;
        elements_ = block;
        count_ = n;
        DeleteBlock(old);
    }

    T* elements_ = nullptr;
};
