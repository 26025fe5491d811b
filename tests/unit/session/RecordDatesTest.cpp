// The comparison of record dates, over the whole range of the i32 fields an
// archive may carry.
#include "session/RecordDates.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct DateOrder {
    format::DateFields a;
    format::DateFields b;
    // Result for a against b: -1 when a is earlier, 0 when they count as equal, 1 when a is later.
    int expected;
};

// The rows with extreme values rule out comparing by subtraction: INT_MAX minus -2 does not fit an
// int.
const DateOrder kOrders[] = {
    {{2024, 3, 9, 10, 30, 0}, {2024, 3, 9, 10, 30, 1}, 0},  // within a second
    {{2024, 3, 9, 10, 30, 0}, {2024, 3, 9, 10, 30, 2}, -1},
    {{2025, 1, 1, 0, 0, 0}, {2024, 12, 31, 23, 59, 59}, 1},
    {{INT_MAX, 1, 1, 0, 0, 0}, {-2, 1, 1, 0, 0, 0}, 1},
    {{INT_MIN, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, -1},
    {{2024, INT_MAX, 1, 0, 0, 0}, {2024, INT_MIN, 1, 0, 0, 0}, 1},
    {{2024, 1, INT_MIN, 0, 0, 0}, {2024, 1, INT_MAX, 0, 0, 0}, -1},
    {{2024, 1, 1, INT_MAX, INT_MAX, INT_MAX}, {2024, 1, 1, 0, INT_MIN, INT_MIN}, 1},
};

TEST(RecordDates, OrderHoldsAtTheEndsOfTheRange)
{
    for (const DateOrder& order : kOrders) {
        EXPECT_EQ(CompareRecordDates(order.a, order.b), order.expected)
            << order.a.year << " " << order.a.month;
        // The swapped call must give the negated result, so each row checks both directions and an
        // equal pair must stay 0.
        EXPECT_EQ(CompareRecordDates(order.b, order.a), -order.expected)
            << order.a.year << " " << order.a.month;
    }
}

}  // namespace
