/*
 * Checks how a duration becomes text, once from seconds and once from milliseconds. Small amounts
 * keep one unit and larger ones show two neighbouring units; the rows sit on both sides of the
 * points where the units change.
 */
#include "core/Durations.h"

#include <gtest/gtest.h>

namespace {

struct DurationCase {
    long long amount;
    const char* text;
};

TEST(Durations, Seconds)
{
    const DurationCase cases[] = {
        {-5, "-5 seconds"},
        {0, "0 seconds"},
        {1, "1 seconds"},
        {99, "99 seconds"},
        {100, "1 minute, 40 seconds"},
        {119, "1 minute, 59 seconds"},
        {121, "2 minutes, 1 seconds"},
        {3599, "59 minutes, 59 seconds"},
        {3600, "1 hour, 0 minutes"},
        {3660, "1 hour, 1 minutes"},
        {7200, "2 hours, 0 minutes"},
        {86400, "24 hours, 0 minutes"},
        {86459, "24 hours, 0 minutes"},
        {86460, "1 day, 0 hours"},
        {90000, "1 day, 1 hours"},
        {172800, "2 days, 0 hours"},
        {10000000000LL, "115740 days, 17 hours"},
    };
    for (const DurationCase& c : cases)
        EXPECT_STREQ(FormatDurationSeconds(c.amount).Data(), c.text) << c.amount;
}

// From 1000 to 99999 the text has one rounded decimal, so 99999 gives "100.0 seconds". Above that
// the remainder is cut. Here days begin at exactly 24 hours.
TEST(Durations, Milliseconds)
{
    const DurationCase cases[] = {
        {-1, "-1 milliseconds"},
        {0, "0 milliseconds"},
        {1, "1 millisecond"},
        {2, "2 milliseconds"},
        {999, "999 milliseconds"},
        {1000, "1.0 seconds"},
        {1500, "1.5 seconds"},
        {99999, "100.0 seconds"},
        {100000, "1 minute, 40 seconds"},
        {3599999, "59 minutes, 59 seconds"},
        {3600000, "1 hour, 0 minutes"},
        {86399999, "23 hours, 59 minutes"},
        {86400000, "1 day, 0 hours"},
        {90000000, "1 day, 1 hours"},
    };
    for (const DurationCase& c : cases)
        EXPECT_STREQ(FormatDurationMilliseconds(c.amount).Data(), c.text) << c.amount;
}

}  // namespace
