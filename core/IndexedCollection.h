// The part of the collection interface that Vector and Array share: walks by
// index and the operations that reduce to the positional primitives.
#pragma once

#include "core/Collection.h"

// Derived classes supply InsertCopyAt, EraseRange, AtOrNull and RotateLeft; the rest is index
// arithmetic on top of them. A cursor holds the current, next and previous index, and an index
// outside the elements ends the walk with null.
template <typename T>
class IndexedCollection : public Collection<T> {
protected:
    using Collection<T>::count_;

public:
    T& AddCopy(const T& item) override { return this->InsertCopyAt(count_, item); }

    void RemoveAtCursor(Cursor& cursor) override
    {
        int index = static_cast<int>(cursor.current);
        if (!Valid(index))
            return;
        this->EraseRange(index, index);
        // The successor has moved into the freed index, so next stays there. After removing index
        // 2 the cursor is {1, 2, 1}, and Next returns the element that was at 3.
        cursor = {index - 1, index, index - 1};
    }

    void RemoveFirst() override { this->EraseRange(0, 0); }
    // On an empty collection this asks for -1..-1, so EraseRange must accept ranges outside the
    // elements.
    void RemoveLast() override { this->EraseRange(count_ - 1, count_ - 1); }
    T* First() override { return this->AtOrNull(0); }
    T* Last() override { return this->AtOrNull(count_ - 1); }

    T* Begin(Cursor& cursor) override
    {
        cursor = {0, 1, -1};
        return Current(cursor);
    }
    T* BeginReverse(Cursor& cursor) override
    {
        cursor = {count_ - 1, count_, count_ - 2};
        return Current(cursor);
    }
    T* Next(Cursor& cursor) override
    {
        cursor = {cursor.next, cursor.next + 1, cursor.current};
        return Current(cursor);
    }
    T* Current(Cursor& cursor) override
    {
        return Valid(cursor.current) ? this->AtOrNull(static_cast<int>(cursor.current)) : nullptr;
    }
    T* Previous(Cursor& cursor) override
    {
        cursor = {cursor.previous, cursor.current, cursor.previous - 1};
        return Current(cursor);
    }

    // Keeps the first n elements and returns how many were removed.
    int TruncateTo(int n) override
    {
        if (n < 0)
            n = 0;
        if (n >= count_)
            return 0;
        int removed = count_ - n;
        this->EraseRange(n, count_ - 1);
        return removed;
    }

    // When n is at least the count, the range ends before 0 and EraseRange must treat it as empty.
    void KeepLast(int n) override { this->EraseRange(0, count_ - (n < 0 ? 0 : n) - 1); }
    T& InsertFrontCopy(const T& item) override { return this->InsertCopyAt(0, item); }

    void RotateRight(int n) override
    {
        // Right by n is left by count - n: with 5 elements, right by 2 is left by 3. The check
        // also keeps the modulo from dividing by zero.
        if (count_ >= 2)
            this->RotateLeft(count_ - n % count_);
    }

    T& At(int index) override
    {
        if (!Valid(index))
            ReportIndexOutOfRange<T>(index, count_);
        return *this->AtOrNull(index);
    }

    void EraseAt(int index) override { this->EraseRange(index, index); }

protected:
    bool Valid(std::intptr_t index) const { return index >= 0 && index < count_; }

    // Clips first..last to the elements; false when nothing remains.
    bool ClipRange(int& first, int& last) const
    {
        if (first < 0)
            first = 0;
        if (last > count_ - 1)
            last = count_ - 1;
        return first <= last;
    }

    // An insertion index clamped to 0..count.
    int InsertionIndex(int index) const { return index < 0 ? 0 : index > count_ ? count_ : index; }

    // Clamps a rotation to 0..count-1; 0 means nothing to do.
    int RotationSteps(int n) const
    {
        if (count_ < 2)
            return 0;
        n %= count_;
        // The remainder takes the sign of n, so -1 with 5 elements becomes 4 steps.
        return n < 0 ? n + count_ : n;
    }
};
