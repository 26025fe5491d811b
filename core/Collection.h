// The collection interface shared by Vector, Array and List: code that only
// iterates or appends can take any of them.
//
// The operations are virtual and keep the interface's slot order; the slot
// number of each stands beside it. A container that does not support an
// operation ends the process with an internal fatal error.
#pragma once

#include "core/CollectionFailure.h"

#include <cstdint>

// A walk position: the current, next and previous index (for a List, entry).
// Walks are safe against removing the current element through RemoveAtCursor.
struct Cursor {
    std::intptr_t current = -1;
    std::intptr_t next = -1;
    std::intptr_t previous = -1;
};

template <typename T>
class Collection {
public:
    // Three-way order of two elements; Sort breaks ties by current position.
    using Comparator = int (*)(const T& a, const T& b);

    int Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    virtual T& AddCopy(const T& item) = 0;             // 0
    virtual void AddAll(const Collection& other) = 0;  // 3
    virtual void Clear() = 0;                          // 6
    // Removes the element the cursor stands on and steps the cursor back.
    virtual void RemoveAtCursor(Cursor& cursor) = 0;  // 7
    virtual void RemoveFirst() = 0;                   // 9
    virtual void RemoveLast() = 0;                    // 10
    virtual T* First() = 0;                           // 12
    virtual T* Last() = 0;                            // 13
    virtual T* Begin(Cursor& cursor) = 0;             // 16
    virtual T* BeginReverse(Cursor& cursor) = 0;      // 17
    virtual T* Next(Cursor& cursor) = 0;              // 18
    virtual T* Current(Cursor& cursor) = 0;           // 19
    virtual T* Previous(Cursor& cursor) = 0;          // 22
    // Keeps n elements (a List its n newest) and returns how many were removed.
    virtual int TruncateTo(int n) = 0;                               // 24
    virtual void KeepLast(int) { Unsupported(__LINE__); }            // 25
    virtual T& InsertFrontCopy(const T&) { Unsupported(__LINE__); }  // 27
    // Element n becomes element 0.
    virtual void RotateLeft(int) { Unsupported(__LINE__); }   // 32
    virtual void RotateRight(int) { Unsupported(__LINE__); }  // 33
    // Out of range: the bounds fatal error.
    virtual T& At(int) { Unsupported(__LINE__); }  // 34
    // Clipped to the valid range.
    virtual void EraseRange(int, int) { Unsupported(__LINE__); }  // 36
    virtual void EraseAt(int) { Unsupported(__LINE__); }          // 37
    virtual T& AddDefault() { Unsupported(__LINE__); }            // 38
    // The index is clamped to 0..count.
    virtual T& InsertCopyAt(int, const T&) { Unsupported(__LINE__); }  // 40
    virtual T* AtOrNull(int) { Unsupported(__LINE__); }                // 46
    virtual void Reverse() { Unsupported(__LINE__); }                  // 48
    // Exact resize keeping the first min(old, n) elements; n <= 0 clears.
    virtual void SetCount(int) { Unsupported(__LINE__); }     // 49
    virtual void Sort(Comparator) { Unsupported(__LINE__); }  // 53
    // False when either index is invalid or they are equal.
    virtual bool Swap(int, int) { Unsupported(__LINE__); }  // 55

    // Range-for over the forward walk.
    template <typename Owner, typename Element>
    class Walk {
    public:
        Walk(Owner* owner, Element* element, Cursor cursor)
            : owner_(owner), element_(element), cursor_(cursor)
        {
        }
        Element& operator*() const { return *element_; }
        Walk& operator++()
        {
            element_ = const_cast<Collection*>(owner_)->Next(cursor_);
            return *this;
        }
        bool operator!=(const Walk& other) const { return element_ != other.element_; }

    private:
        Owner* owner_;
        Element* element_;
        Cursor cursor_;
    };

    Walk<Collection, T> begin()
    {
        Cursor cursor;
        T* first = Begin(cursor);
        return {this, first, cursor};
    }
    Walk<Collection, T> end() { return {this, nullptr, {}}; }
    Walk<const Collection, const T> begin() const
    {
        Cursor cursor;
        const T* first = const_cast<Collection*>(this)->Begin(cursor);
        return {this, first, cursor};
    }
    Walk<const Collection, const T> end() const { return {this, nullptr, {}}; }

protected:
    Collection() = default;
    Collection(const Collection&) = default;
    Collection& operator=(const Collection&) = default;
    ~Collection() = default;

    [[noreturn]] static void Unsupported(int line) { ReportUnsupportedOperation(line); }

    int count_ = 0;
};
