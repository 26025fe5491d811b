/*
 * Checks how free-form date and time text is read into a DateTime. The tables go through
 * ParseDateTime with a fixed current year and a fixed UTC offset, so the results do not depend on
 * the machine's clock or time zone. ExpectParsed then checks the date half and the time half
 * separately, since a text may hold just one of them. The last two tests call the member Parse,
 * which takes no such context.
 */
#include "core/DateParse.h"

#include <gtest/gtest.h>

namespace {

// Local time one hour east of UTC, whatever the moment.
int CentralEuropeanWinter(const DateTime&)
{
    // Minutes, positive towards the east, so a text marked +0000 moves forward by one hour.
    return 60;
}

// The year decides the century of two-digit years: seen from 2026, 75 becomes 2075 but 77 becomes
// 1977.
const DateParseContext kIn2026{2026, CentralEuropeanWinter};

// The same -1 is what Hour() returns without a time. As a year it would be 1 BC, so no row can
// expect that year.
constexpr int kNone = -1;

// The return value is listed apart from the fields because a text can succeed in part: "2026-12-17
// 25:00" returns true with the date set and the time left out.
struct ParseCase {
    const char* text;
    bool dayFirst;
    bool result;
    int year, month, day;      // year kNone: no date
    int hour, minute, second;  // hour kNone: no time
};

// dayFirst settles only the order of day and month: "05-03-2026" is 5 March with it and 3 May
// without, while a leading four-digit year is read the same either way. The order is not swapped
// to rescue a text, so "17/12/2026" fails without dayFirst. A month and year without a day give
// the first of the month.
const ParseCase kParseCases[] = {
    {"2026-12-17", false, true, 2026, 12, 17, kNone, 0, 0},
    {"12/17/26", false, true, 2026, 12, 17, kNone, 0, 0},
    {"12/17/75", false, true, 2075, 12, 17, kNone, 0, 0},
    {"12/17/77", false, true, 1977, 12, 17, kNone, 0, 0},
    {"17.12.2026", true, true, 2026, 12, 17, kNone, 0, 0},
    {"2026-12-17", true, true, 2026, 12, 17, kNone, 0, 0},
    {"05-03-2026", true, true, 2026, 3, 5, kNone, 0, 0},
    {"05-03-2026", false, true, 2026, 5, 3, kNone, 0, 0},
    {"Thursday, December 17th, 2026 10:30 pm", false, true, 2026, 12, 17, 22, 30, 0},
    {"17-Dec-2026 9:05:07a", false, true, 2026, 12, 17, 9, 5, 7},
    {"12/17/26 9:05:07a", false, true, 2026, 12, 17, 9, 5, 7},
    {"12/17/2026 12:00:00a", false, true, 2026, 12, 17, 0, 0, 0},
    {"  thu, dec 17 2026", false, true, 2026, 12, 17, kNone, 0, 0},
    {"MARCH 1st, 99", false, true, 1999, 3, 1, kNone, 0, 0},
    {"Sunday 1/2/2000", false, true, 2000, 1, 2, kNone, 0, 0},
    {"17 Dec 2026", false, false, kNone, 0, 0, kNone, 0, 0},
    {"17Dec2026", false, true, 2026, 12, 17, kNone, 0, 0},
    {"December 2026", false, true, 2026, 12, 1, kNone, 0, 0},
    {"December 2026 10:30", false, true, 2026, 12, 1, 10, 30, 0},
    {"12/2026", false, true, 2026, 12, 1, kNone, 0, 0},
    {"2026-12-17, 10:30:45", false, true, 2026, 12, 17, 10, 30, 45},
    {"2026-12-17:10:30", false, true, 2026, 12, 17, 10, 30, 0},
    {"10:30 p.m.", false, true, kNone, 0, 0, 22, 30, 0},
    {"12:00 am", false, true, kNone, 0, 0, 0, 0, 0},
    {"12:15 PM", false, true, kNone, 0, 0, 12, 15, 0},
    {"1:15:09P", false, true, kNone, 0, 0, 13, 15, 9},
    {"2/29/2026", false, false, kNone, 0, 0, kNone, 0, 0},
    {"17/12/2026", false, false, kNone, 0, 0, kNone, 0, 0},
    {"2026-12-17 25:00", false, true, 2026, 12, 17, kNone, 0, 0},
    {"2026-12-17 10", false, true, 2026, 12, 17, kNone, 0, 0},
    {"Someday 12/17/2026", false, false, kNone, 0, 0, kNone, 0, 0},
    {"", false, false, kNone, 0, 0, kNone, 0, 0},
};

void ExpectParsed(const DateTime& value, const ParseCase& c)
{
    if (c.year == kNone) {
        EXPECT_TRUE(value.IsDateInvalid());
    } else {
        EXPECT_FALSE(value.IsDateInvalid());
        EXPECT_EQ(value.Year(), c.year);
        EXPECT_EQ(value.Month(), c.month);
        EXPECT_EQ(value.Day(), c.day);
    }
    if (c.hour == kNone) {
        EXPECT_TRUE(value.IsTimeInvalid());
        // Checks for exactly -1 because a rejected hour must not stay behind: after "25:00" the
        // value may not hold 25.
        EXPECT_EQ(value.Hour(), -1);
    } else {
        EXPECT_EQ(value.Hour(), c.hour);
        EXPECT_EQ(value.Minute(), c.minute);
        EXPECT_EQ(value.Second(), c.second);
    }
}

TEST(DateTimeParse, TolerantReading)
{
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" dayFirst " << c.dayFirst);
        DateTime value;
        EXPECT_EQ(ParseDateTime(value, c.text, c.dayFirst, kIn2026), c.result);
        ExpectParsed(value, c);
    }
}

// A parsed date must carry the derived values as well as its fields. Weekdays count from Sunday as
// 1, so this Saturday is 7.
TEST(DateTimeParse, ParsedDateHasItsDayNumberAndWeekday)
{
    DateTime value;
    ASSERT_TRUE(ParseDateTime(value, "Jan 1 2000", false, kIn2026));
    EXPECT_EQ(value.DayNumber(), 2451544);
    EXPECT_EQ(value.Weekday(), 7);
}

// Local time is the written time minus its offset plus 60 minutes. For 10:30:15 -0530 that adds
// 330 + 60 minutes and gives 17:00:15. For 00:15 +0200 on 1 March it takes away 60 and lands on 28
// February. Without a date only the clock moves.
TEST(DateTimeParse, OffsetConvertsIntoLocalTimeWithCarries)
{
    const ParseCase cases[] = {
        {"2026-12-17 10:30 +0100", false, true, 2026, 12, 17, 10, 30, 0},
        {"2026-12-17 10:30 +0000", false, true, 2026, 12, 17, 11, 30, 0},
        {"2026-12-17 10:30:15 -0530", false, true, 2026, 12, 17, 17, 0, 15},
        {"2026-12-31 23:30+0000", false, true, 2027, 1, 1, 0, 30, 0},
        {"2026-03-01 00:15 +0200", false, true, 2026, 2, 28, 23, 15, 0},
        {"10:30 pm +0000", false, true, kNone, 0, 0, 23, 30, 0},
        {"2026-12-17 10:30 +01", false, true, 2026, 12, 17, 10, 30, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        DateTime value;
        EXPECT_EQ(ParseDateTime(value, c.text, false, kIn2026), c.result);
        ExpectParsed(value, c);
    }
}

// A failed parse must not leave the old date or time in place, or a caller could take it for the
// result.
TEST(DateTimeParse, ParseReplacesWhatTheValueHeld)
{
    DateTime value;
    value.SetDate(1, 1, 1999);
    value.SetTime(1, 2, 3);
    EXPECT_FALSE(value.Parse("no date here"));
    EXPECT_TRUE(value.IsDateInvalid());
    EXPECT_TRUE(value.IsTimeInvalid());
}

// The four-digit year and the lack of an offset keep this result independent of the current year
// and time zone.
TEST(DateTimeParse, MemberParseReadsDateAndTime)
{
    DateTime value;
    ASSERT_TRUE(value.Parse("17.12.2026 10:30", true));
    EXPECT_EQ(value.Year(), 2026);
    EXPECT_EQ(value.Month(), 12);
    EXPECT_EQ(value.Day(), 17);
    EXPECT_EQ(value.Hour(), 10);
    EXPECT_EQ(value.Minute(), 30);
}

}  // namespace
