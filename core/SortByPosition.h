// The sort behind every container's Sort: a quicksort whose ties are broken by
// the items' positions before the sort, so equal items keep their order.
#pragma once

#include "core/Allocator.h"

#include <algorithm>
#include <type_traits>

// Sorts count items (pointers, as a rule) in place; compare is a three-way
// order of two items.
template <typename Item, typename Compare>
void SortByPosition(Item* items, int count, Compare compare)
{
    static_assert(std::is_trivially_copyable_v<Item>);
    if (count < 2)
        return;
    struct Placed {
        Item item;
        int position;
    };
    auto* placed = static_cast<Placed*>(CoreRealloc(nullptr, sizeof(Placed) * count));
    for (int i = 0; i < count; ++i)
        placed[i] = {items[i], i};
    std::sort(placed, placed + count, [&compare](const Placed& a, const Placed& b) {
        int order = compare(a.item, b.item);
        return order != 0 ? order < 0 : a.position < b.position;
    });
    for (int i = 0; i < count; ++i)
        items[i] = placed[i].item;
    CoreFree(placed);
}
