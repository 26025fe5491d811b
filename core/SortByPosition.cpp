/*
 * Sorts positions through a callback and leaves moving the items to the caller.
 */
#include "core/SortByPosition.h"

#include <algorithm>

void SortPositions(int* sorted, int count, int (*order)(int a, int b, void* context), void* context)
{
    for (int i = 0; i < count; ++i)
        sorted[i] = i;
    std::sort(sorted, sorted + count, [order, context](int a, int b) {
        const int result = order(a, b, context);
        // std::sort is not stable; comparing positions on a tie puts 2 before 5.
        return result != 0 ? result < 0 : a < b;
    });
}
