// The sort behind every container's Sort: a quicksort whose ties are broken by
// the items' positions before the sort, so equal items keep their order.
#pragma once

#include "core/Allocator.h"

#include <type_traits>

// Sorts the positions 0 .. count - 1 by order (a three-way order of two
// positions, given the context), ties by position; `sorted` receives them
// in sorted order. One routine for every item type, so that the image
// holds one quicksort.
void SortPositions(int* sorted, int count, int (*order)(int a, int b, void* context), void* context);

// Sorts count items (pointers, as a rule) in place; compare is a three-way
// order of two items.
template <typename Item, typename Compare>
void SortByPosition(Item* items, int count, Compare compare)
{
    static_assert(std::is_trivially_copyable_v<Item>);
    if (count < 2)
        return;
    struct Context {
        Item* items;
        Compare& compare;
    } context{items, compare};
    auto* sorted = static_cast<int*>(CoreRealloc(nullptr, sizeof(int) * count));
    SortPositions(
        sorted, count,
        [](int a, int b, void* given) {
            Context& c = *static_cast<Context*>(given);
            return c.compare(c.items[a], c.items[b]);
        },
        &context);
    auto* copy = static_cast<Item*>(CoreRealloc(nullptr, sizeof(Item) * count));
    for (int i = 0; i < count; ++i)
        copy[i] = items[sorted[i]];
    for (int i = 0; i < count; ++i)
        items[i] = copy[i];
    CoreFree(copy);
    CoreFree(sorted);
}
