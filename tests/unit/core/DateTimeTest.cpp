/*
 * Pins the calendar rules of DateTime: day numbers, weekdays, leap years, validity, arithmetic,
 * comparison and conversion to and from Windows times. A table of known days is checked in both
 * directions, and a walk over consecutive day numbers then ties the two directions together.
 * DateOf and MomentOf build the values, impossible ones included, because setting a date stores
 * the fields and validity is asked for afterwards. ExpectDate compares the three date fields only.
 */
#include "core/DateTime.h"

#include <gtest/gtest.h>

#include "core/Win32.h"

namespace {

// Takes year, month, day and hands them to SetDate as month, day, year. An impossible date such as
// 29 February 2026 goes in unchanged, which the validity tests rely on.
DateTime DateOf(int year, int month, int day)
{
    DateTime value;
    value.SetDate(month, day, year);
    return value;
}

DateTime MomentOf(int year, int month, int day, int hour, int minute, int second)
{
    DateTime value = DateOf(year, month, day);
    value.SetTime(hour, minute, second);
    return value;
}

// Leaves day number, weekday and time alone; tests that care about those check them separately.
void ExpectDate(const DateTime& value, int year, int month, int day)
{
    EXPECT_EQ(value.Year(), year);
    EXPECT_EQ(value.Month(), month);
    EXPECT_EQ(value.Day(), day);
}

struct KnownDay {
    int year, month, day;
    // In these rows it is one less than the astronomers' Julian day number: 1 January 2000 is
    // 2451545 there and 2451544 here.
    int dayNumber;
    int weekday;  // 1 = Sunday
};

// Gregorian days checked against the proleptic calendar; the Julian ones
// against the Julian-calendar day count.
const KnownDay kKnownDays[] = {
    {2000, 1, 1, 2451544, 7},   {2026, 12, 17, 2461391, 5}, {1970, 1, 1, 2440587, 5},
    {1582, 10, 15, 2299160, 6}, {1582, 10, 4, 2299159, 5},  {1583, 1, 1, 2299238, 7},
    {1600, 2, 29, 2305506, 3},  {1900, 3, 1, 2415079, 5},   {2024, 2, 29, 2460369, 5},
    {9999, 12, 31, 5373483, 6}, {1500, 2, 29, 2268991, 7},  {1000, 1, 1, 2086307, 2},
};

// The two October 1582 rows have neighbouring numbers, 2299159 and 2299160, although their dates
// are eleven apart.
TEST(DateTimeCalendar, DayNumberAndWeekdayOfKnownDays)
{
    for (const KnownDay& known : kKnownDays) {
        SCOPED_TRACE(testing::Message() << known.year << "-" << known.month << "-" << known.day);
        const DateTime value = DateOf(known.year, known.month, known.day);
        EXPECT_EQ(value.DayNumber(), known.dayNumber);
        EXPECT_EQ(value.Weekday(), known.weekday);
        EXPECT_FALSE(value.IsDateInvalid());
    }
}

// Starts from the number alone, so year, month and day must all be worked out from it, across both
// calendars.
TEST(DateTimeCalendar, DayNumberInverseRestoresKnownDays)
{
    for (const KnownDay& known : kKnownDays) {
        DateTime value;
        value.SetDayNumber(known.dayNumber);
        SCOPED_TRACE(known.dayNumber);
        ExpectDate(value, known.year, known.month, known.day);
    }
}

// 4 October 1582 is followed by 15 October. The gap must be crossed in both directions, and the
// weekday runs on as if no dates were missing.
TEST(DateTimeCalendar, GregorianReformSkipsTenDays)
{
    DateTime value = DateOf(1582, 10, 4);
    value.AddDays(1);
    ExpectDate(value, 1582, 10, 15);
    EXPECT_EQ(value.Weekday(), 6);  // Friday follows Thursday
    value.AddDays(-1);
    ExpectDate(value, 1582, 10, 4);
}

// Year -1 stands for 1 BC, and the day after its last is 1 January of year 1.
TEST(DateTimeCalendar, NoYearZeroBetweenBcAndAd)
{
    DateTime value = DateOf(-1, 12, 31);
    value.AddDays(1);
    ExpectDate(value, 1, 1, 1);
}

// Walks every day from 4713 BC to AD 2200: the inverse must give the day that
// the construction numbers, and consecutive numbers must be consecutive days.
TEST(DateTimeCalendar, InverseAgreesWithConstructionDayByDay)
{
    DateTime previous;
    // Starts at 1 because 0 is also the day number of a value without a date.
    previous.SetDayNumber(1);
    ExpectDate(previous, -4713, 1, 2);
    const int last = DateOf(2200, 12, 31).DayNumber();
    for (int n = previous.DayNumber() + 1; n <= last; ++n) {
        DateTime value;
        value.SetDayNumber(n);
        // Builds a new value from the three fields, so the number has to come from the date and
        // not from what SetDayNumber was given.
        ASSERT_EQ(DateOf(value.Year(), value.Month(), value.Day()).DayNumber(), n);
        ASSERT_FALSE(value.IsDateInvalid()) << n;
        const bool nextDay = value.Day() == previous.Day() + 1 && value.Month() == previous.Month();
        // The remainder turns month 12 into 1. The previous day must have been the last of its
        // month, so a month cut short fails here.
        const bool nextMonth = value.Day() == 1 && value.Month() == previous.Month() % 12 + 1 &&
                               previous.Day() == DaysInMonth(previous.Month(), previous.Year());
        // Day number of 15 October 1582, the single step in the walk that is neither the next day
        // nor the first of the next month.
        const bool reform = n == 2299160;
        ASSERT_TRUE(nextDay || nextMonth || reform) << n;
        // Saturday, 7, wraps to Sunday, 1. No exception is made for the reform.
        ASSERT_EQ(value.Weekday(), previous.Weekday() % 7 + 1) << n;
        previous = value;
    }
}

// Until the reform every fourth year is leap, so 1300 and 1500 are. Afterwards a century year
// needs to be divisible by 400: 1700 and 1900 are not leap, 1600 and 2000 are. A BC year goes by
// its number as written, so -4 is leap.
TEST(DateTimeCalendar, LeapYearsJulianBefore1582GregorianAfter)
{
    const struct {
        int year;
        bool leap;
    } cases[] = {{4, true},     {1, false},   {1300, true},  {1500, true},  {1580, true},
                 {1582, false}, {1584, true}, {1600, true},  {1700, false}, {1900, false},
                 {2000, true},  {2024, true}, {2026, false}, {2100, false}, {-4, true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

// The month comes first in the call. A month outside 1 to 12 gives 0 days, so no day number can be
// valid in it.
TEST(DateTimeCalendar, MonthLengths)
{
    EXPECT_EQ(DaysInMonth(2, 1900), 28);
    EXPECT_EQ(DaysInMonth(2, 1500), 29);
    EXPECT_EQ(DaysInMonth(2, 2000), 29);
    EXPECT_EQ(DaysInMonth(4, 2026), 30);
    EXPECT_EQ(DaysInMonth(12, 2026), 31);
    EXPECT_EQ(DaysInMonth(0, 2026), 0);
    EXPECT_EQ(DaysInMonth(13, 2026), 0);
}

// The chosen century puts the year closest to the current one. Seen from 2026, 2075 is 49 years
// away and 1975 is 51, so 75 moves forward; for 77 the distances are reversed. From 2099, 1
// becomes 2101. The value 100 is still expanded, but 101 and negative years stay as they are.
TEST(DateTimeCalendar, TwoDigitYearsMoveToTheNearestCentury)
{
    const struct {
        int year, currentYear, expanded;
    } cases[] = {
        {26, 2026, 2026}, {75, 2026, 2075}, {76, 2026, 2076},  // 1976 and 2076 tie: later
        {77, 2026, 1977}, {0, 2026, 2000},  {100, 2026, 2000}, {99, 2001, 1999},
        {1, 2099, 2101},  {101, 2026, 101}, {-1, 2026, -1},    {2026, 2026, 2026},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandTwoDigitYear(c.year, c.currentYear), c.expanded) << c.year << " in " << c.currentYear;
}

TEST(DateTimeValidity, DateAndTimeRules)
{
    const DateTime empty;
    EXPECT_TRUE(empty.IsDateInvalid());
    EXPECT_TRUE(empty.IsTimeInvalid());
    // Without a date both derived values are 0, which is no weekday, since those run from 1 to 7.
    EXPECT_EQ(empty.DayNumber(), 0);
    EXPECT_EQ(empty.Weekday(), 0);

    EXPECT_TRUE(DateOf(2026, 2, 29).IsDateInvalid());
    EXPECT_FALSE(DateOf(2024, 2, 29).IsDateInvalid());
    EXPECT_TRUE(DateOf(2026, 13, 1).IsDateInvalid());
    EXPECT_TRUE(DateOf(2026, 4, 31).IsDateInvalid());
    EXPECT_TRUE(DateOf(2026, 4, 0).IsDateInvalid());
    // Month and day are fine here; the missing year alone makes the date invalid.
    EXPECT_TRUE(DateOf(kYearNotSet, 4, 1).IsDateInvalid());

    EXPECT_FALSE(MomentOf(2026, 1, 1, 23, 59, 59).IsTimeInvalid());
    EXPECT_FALSE(MomentOf(2026, 1, 1, 0, 0, 0).IsTimeInvalid());
    // 24:00 is not accepted as the end of a day, and the next lines refuse minute 60 and a leap
    // second.
    EXPECT_TRUE(MomentOf(2026, 1, 1, 24, 0, 0).IsTimeInvalid());
    EXPECT_TRUE(MomentOf(2026, 1, 1, 12, 60, 0).IsTimeInvalid());
    EXPECT_TRUE(MomentOf(2026, 1, 1, 12, 0, 60).IsTimeInvalid());
    EXPECT_TRUE(DateOf(2026, 1, 1).IsTimeInvalid());
}

// One value runs through the first three steps, so each expectation builds on the step before.
// 23:30:15 plus 45 minutes is 0:15:15 in the next year, and taking 16 minutes off goes back to
// 23:59 in the old one.
TEST(DateTimeArithmetic, CarriesAndBorrows)
{
    DateTime value = MomentOf(2026, 12, 31, 23, 30, 15);
    value.AddMinutes(45);
    ExpectDate(value, 2027, 1, 1);
    EXPECT_EQ(value.Hour(), 0);
    EXPECT_EQ(value.Minute(), 15);
    EXPECT_EQ(value.Second(), 15);

    value.AddMinutes(-16);
    ExpectDate(value, 2026, 12, 31);
    EXPECT_EQ(value.Hour(), 23);
    EXPECT_EQ(value.Minute(), 59);

    // A whole number of days moves only the date; 23:59 stays.
    value.AddHours(-48);
    ExpectDate(value, 2026, 12, 29);
    EXPECT_EQ(value.Hour(), 23);

    value = DateOf(2000, 3, 1);
    value.AddDays(-1);
    ExpectDate(value, 2000, 2, 29);
    // From 29 February 2000 it takes 366 days to 1 March 2001, because 2001 has no 29 February.
    value.AddDays(366);
    ExpectDate(value, 2001, 3, 1);
}

// An unset time counts as 0:00:00, and the addition turns it into a real time. Ninety minutes give
// 1:30:00 on the same day.
TEST(DateTimeArithmetic, AddingTimeToADateWithoutTimeStartsAtMidnight)
{
    DateTime value = DateOf(2026, 12, 17);
    value.AddMinutes(90);
    EXPECT_EQ(value.Hour(), 1);
    EXPECT_EQ(value.Minute(), 30);
    EXPECT_EQ(value.Second(), 0);
    ExpectDate(value, 2026, 12, 17);
}

// 23:00 plus two hours wraps to 1:00. The carried day is dropped, and no date may come into being
// from it.
TEST(DateTimeArithmetic, WithoutADateTheTimeWrapsAlone)
{
    DateTime value;
    value.SetTime(23, 0, 0);
    value.AddHours(2);
    EXPECT_EQ(value.Hour(), 1);
    EXPECT_TRUE(value.IsDateInvalid());
}

// An invalid half adds nothing: 30 February at 1:00 counts as 3600, the hour alone. The products
// are written as long long because about 2.1 * 10^11 does not fit in 32 bits.
TEST(DateTimeArithmetic, TotalSecondsCountsOnlyValidParts)
{
    EXPECT_EQ(MomentOf(2000, 1, 1, 0, 0, 1).TotalSeconds(), 2451544LL * 86400 + 1);
    EXPECT_EQ(DateOf(2000, 1, 1).TotalSeconds(), 2451544LL * 86400);
    DateTime timeOnly;
    timeOnly.SetTime(1, 2, 3);
    EXPECT_EQ(timeOnly.TotalSeconds(), 3723);
    EXPECT_EQ(MomentOf(2026, 2, 30, 1, 0, 0).TotalSeconds(), 3600);
}

// An invalid date sorts before a valid one, and two invalid ones are equal. A result of 0 means
// the same day, not the same moment: 8:00 and 20:00 compare equal.
TEST(DateTimeArithmetic, CompareLooksAtDatesOnly)
{
    const DateTime invalid;
    const DateTime morning = MomentOf(2026, 12, 17, 8, 0, 0);
    const DateTime evening = MomentOf(2026, 12, 17, 20, 0, 0);
    const DateTime nextDay = DateOf(2026, 12, 18);
    EXPECT_EQ(invalid.Compare(DateTime()), 0);
    EXPECT_EQ(invalid.Compare(morning), -1);
    EXPECT_EQ(morning.Compare(invalid), 1);
    EXPECT_EQ(morning.Compare(evening), 0);
    EXPECT_EQ(evening.Compare(nextDay), -1);
    EXPECT_EQ(nextDay.Compare(morning), 1);
}

TEST(DateTimeSystemTime, FromSystemTimeRecomputesTheWeekday)
{
    // The weekday field says Sunday although the day is a Thursday, so copying it would fail. The
    // 999 milliseconds must be dropped, not rounded up to second 8.
    SYSTEMTIME time = {2026, 12, 0, 17, 9, 5, 7, 999};
    const DateTime value = DateTime::FromSystemTime(time);
    ExpectDate(value, 2026, 12, 17);
    EXPECT_EQ(value.Weekday(), 5);
    EXPECT_EQ(value.Hour(), 9);
    EXPECT_EQ(value.Minute(), 5);
    EXPECT_EQ(value.Second(), 7);
}

// Converts each moment to ticks and back, so an error that cancels itself out in the round trip is
// still caught by the fixed tick counts.
TEST(DateTimeSystemTime, FileTimesOfKnownMoments)
{
    const struct {
        int year, month, day, hour, minute, second;
        unsigned long long ticks;  // 100 ns since 1601-01-01
    } cases[] = {
        {1601, 1, 1, 0, 0, 0, 0ULL},
        {1970, 1, 1, 0, 0, 0, 116444736000000000ULL},
        {2026, 12, 17, 9, 5, 7, 134419719070000000ULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        FILETIME time;
        ASSERT_TRUE(MomentOf(c.year, c.month, c.day, c.hour, c.minute, c.second).ToFileTime(time));
        // The high half is widened before the shift, because shifting a 32-bit value by 32 is
        // undefined.
        EXPECT_EQ((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime, c.ticks);
        const DateTime back = DateTime::FromFileTime(time);
        ExpectDate(back, c.year, c.month, c.day);
        EXPECT_EQ(back.Hour(), c.hour);
        EXPECT_EQ(back.Minute(), c.minute);
        EXPECT_EQ(back.Second(), c.second);
    }
}

// Invalid dates are refused, and so is the last day of 1600, one day before the count of file
// times begins. A date without a time is accepted and converts as midnight.
TEST(DateTimeSystemTime, ConversionRefusesWhatTheSystemCannotHold)
{
    SYSTEMTIME time;
    EXPECT_FALSE(DateTime().ToSystemTime(time));
    EXPECT_FALSE(DateOf(1600, 12, 31).ToSystemTime(time));
    EXPECT_FALSE(DateOf(2026, 2, 29).ToSystemTime(time));

    ASSERT_TRUE(DateOf(2026, 12, 17).ToSystemTime(time));
    EXPECT_EQ(time.wDayOfWeek, 4);  // the system counts Sunday as 0
    EXPECT_EQ(time.wHour, 0);

    // The largest 64-bit tick count is outside what Windows can convert. It must end as an invalid
    // date, not as some wrapped one.
    FILETIME beyond = {0xFFFFFFFF, 0xFFFFFFFF};
    EXPECT_TRUE(DateTime::FromFileTime(beyond).IsDateInvalid());
}

// Reads the clock before and after, since the exact moment cannot be known. All three values are
// cut to whole seconds, so the order holds even when a second passes between the calls. For local
// time only validity is checked, as the zone of the machine is not known.
TEST(DateTimeSystemTime, NowAgreesWithTheSystemClock)
{
    SYSTEMTIME before;
    GetSystemTime(&before);
    const DateTime now = DateTime::NowUtc();
    SYSTEMTIME after;
    GetSystemTime(&after);
    ASSERT_FALSE(now.IsDateInvalid());
    ASSERT_FALSE(now.IsTimeInvalid());
    const std::int64_t low = DateTime::FromSystemTime(before).TotalSeconds();
    const std::int64_t high = DateTime::FromSystemTime(after).TotalSeconds();
    EXPECT_GE(now.TotalSeconds(), low);
    EXPECT_LE(now.TotalSeconds(), high);
    EXPECT_FALSE(DateTime::NowLocal().IsDateInvalid());
}

}  // namespace
