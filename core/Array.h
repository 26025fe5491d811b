// Array of T: owned elements, each allocated on its own, held through a block
// of slots with spare room at both ends, so that adding at the back and at
// the front (and queue-like use) seldom moves the slots. Element i is
// slots[start + i]. Copying an Array deep-copies every element.
#pragma once

#include "core/Allocator.h"
#include "core/Fatal.h"
#include "core/IndexedCollection.h"
#include "core/SortByPosition.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

template <typename T>
class Array final : public IndexedCollection<T> {
    using IndexedCollection<T>::count_;
    using IndexedCollection<T>::Valid;

public:
    using typename Collection<T>::Comparator;

    Array() = default;
    // A copy of n elements has n + n/2 slots and starts at slot n/4.
    Array(const Array& other) : IndexedCollection<T>()
    {
        Reserve(other.count_);
        for (int i = 0; i < other.count_; ++i)
            *Slot(i) = NewElement(*other.Element(i));
        count_ = other.count_;
    }
    Array(Array&& other) noexcept : IndexedCollection<T>() { TakeSlots(other); }
    Array& operator=(const Array& other)
    {
        if (this != &other) {
            Array copy(other);
            Clear();
            TakeSlots(copy);
        }
        return *this;
    }
    Array& operator=(Array&& other) noexcept
    {
        if (this != &other) {
            Clear();
            TakeSlots(other);
        }
        return *this;
    }
    ~Array() { Clear(); }

    int Start() const { return start_; }
    int Capacity() const { return capacity_; }

    // Makes room for n elements. When n exceeds the capacity, or the block
    // has become more than four times too large (n > 500), a new block of
    // n + n/2 slots is made with the elements from slot n/4 on. Otherwise,
    // when the elements from start on would overrun the block, they are
    // centred in it.
    void Reserve(int n)
    {
        if (n < count_)
            n = count_;
        if (n > capacity_ || (n > 500 && n < capacity_ / 4)) {
            // The slots, with their slack, must fit in a size_t and an int.
            CORE_CHECK(static_cast<std::size_t>(n) <= SIZE_MAX / sizeof(T*) / 3 * 2 &&
                       n <= 0x7FFFFFFF / 3 * 2);
            int capacity = n + n / 2;
            int start = n / 4;
            auto** slots = static_cast<T**>(CoreRealloc(nullptr, sizeof(T*) * capacity));
            if (count_ > 0)
                std::memcpy(slots + start, Slot(0), sizeof(T*) * count_);
            CoreFree(slots_);
            slots_ = slots;
            capacity_ = capacity;
            start_ = start;
        } else if (start_ + n > capacity_) {
            int start = (capacity_ - n) / 2;
            MoveSlots(0, count_, start - start_);
            start_ = start;
        }
    }

    void AddAll(const Collection<T>& other) override
    {
        // Counted, so that adding an array to itself stops at its old end.
        int remaining = other.Count();
        Reserve(count_ + remaining);
        for (const T& item : other) {
            if (remaining-- == 0)
                break;
            this->AddCopy(item);
        }
    }

    void Clear() override
    {
        for (int i = 0; i < count_; ++i)
            DeleteElement(*Slot(i));
        CoreFree(slots_);
        slots_ = nullptr;
        count_ = start_ = capacity_ = 0;
    }

    void RotateLeft(int n) override
    {
        n = this->RotationSteps(n);
        if (n != 0)
            std::rotate(Slot(0), Slot(n), Slot(count_));
    }

    // The shorter side of the gap closes it.
    void EraseRange(int first, int last) override
    {
        if (!this->ClipRange(first, last))
            return;
        int removed = last - first + 1;
        if (removed == count_) {
            Clear();
            return;
        }
        for (int i = first; i <= last; ++i)
            DeleteElement(*Slot(i));
        int after = count_ - last - 1;
        if (first < after) {
            MoveSlots(0, first, removed);
            start_ += removed;
        } else {
            MoveSlots(last + 1, after, -removed);
        }
        count_ -= removed;
    }

    T& AddDefault() override { return Insert(count_, NewElement(T())); }
    T& InsertCopyAt(int index, const T& item) override { return Insert(index, NewElement(item)); }

    T* AtOrNull(int index) override { return Valid(index) ? *Slot(index) : nullptr; }

    void Reverse() override { std::reverse(Slot(0), Slot(count_)); }

    void SetCount(int n) override
    {
        if (n <= 0) {
            Clear();
        } else if (n < count_) {
            this->EraseRange(n, count_ - 1);
        } else if (n > count_) {
            Reserve(n);
            while (count_ < n)
                AddDefault();
        }
    }

    void Sort(Comparator comparator) override
    {
        SortByPosition(Slot(0), count_, [comparator](const T* a, const T* b) { return comparator(*a, *b); });
    }

    bool Swap(int i, int j) override
    {
        if (!Valid(i) || !Valid(j) || i == j)
            return false;
        std::swap(*Slot(i), *Slot(j));
        return true;
    }

private:
    T** Slot(int index) const { return slots_ + start_ + index; }
    const T* Element(int index) const { return *Slot(index); }

    // Moves the slots of elements first..first+n-1 by shift places.
    void MoveSlots(int first, int n, int shift)
    {
        if (n > 0)
            std::memmove(Slot(first + shift), Slot(first), sizeof(T*) * n);
    }

    // Index clamped to 0..count. Without a spare slot the block grows first
    // and the elements from the index on move one slot to the back. With one,
    // an insertion at either end into a free slot there moves nothing;
    // otherwise the elements before the index move one slot to the front
    // when more than half of the spare slots are in front, else those from
    // the index on move one slot to the back.
    T& Insert(int index, T* element)
    {
        index = this->InsertionIndex(index);
        bool intoFreeFront = index == 0 && start_ > 0;
        bool intoFreeBack = index == count_ && start_ + count_ < capacity_;
        if (count_ == capacity_) {
            Reserve(count_ + 1);
            MoveSlots(index, count_ - index, 1);
        } else if (intoFreeFront) {
            --start_;
        } else if (!intoFreeBack) {
            if ((capacity_ - count_) / 2 < start_) {
                MoveSlots(0, index, -1);
                --start_;
            } else {
                MoveSlots(index, count_ - index, 1);
            }
        }
        ++count_;
        *Slot(index) = element;
        return *element;
    }

    static T* NewElement(const T& item) { return new (CoreRealloc(nullptr, sizeof(T))) T(item); }

    static void DeleteElement(T* element)
    {
        if (element) {
            element->~T();
            CoreFree(element);
        }
    }

    void TakeSlots(Array& other)
    {
        slots_ = other.slots_;
        count_ = other.count_;
        start_ = other.start_;
        capacity_ = other.capacity_;
        other.slots_ = nullptr;
        other.count_ = other.start_ = other.capacity_ = 0;
    }

    int start_ = 0;
    int capacity_ = 0;
    T** slots_ = nullptr;
};
