#include "core/TimeZone.h"

#include <cstddef>

#include <gtest/gtest.h>

#include "core/DateTime.h"

namespace {

constexpr WORD kSunday = 0;
constexpr WORD kLastWeek = 5;

// Weekday w in week n of a month, every year.
SYSTEMTIME YearlyRule(WORD month, WORD weekday, WORD week, WORD hour)
{
    SYSTEMTIME rule = {};
    rule.wMonth = month;
    rule.wDayOfWeek = weekday;
    rule.wDay = week;
    rule.wHour = hour;
    return rule;
}

SYSTEMTIME FixedRule(WORD year, WORD month, WORD day, WORD hour)
{
    SYSTEMTIME rule = {};
    rule.wYear = year;
    rule.wMonth = month;
    rule.wDay = day;
    rule.wHour = hour;
    return rule;
}

TIME_ZONE_INFORMATION Zone(LONG bias, SYSTEMTIME standardDate, LONG standardBias, SYSTEMTIME daylightDate,
                           LONG daylightBias)
{
    TIME_ZONE_INFORMATION zone = {};
    zone.Bias = bias;
    zone.StandardDate = standardDate;
    zone.StandardBias = standardBias;
    zone.DaylightDate = daylightDate;
    zone.DaylightBias = daylightBias;
    return zone;
}

SYSTEMTIME Moment(WORD year, WORD month, WORD day, WORD hour, WORD minute)
{
    SYSTEMTIME moment = {};
    moment.wYear = year;
    moment.wMonth = month;
    moment.wDay = day;
    moment.wHour = hour;
    moment.wMinute = minute;
    return moment;
}

struct OffsetCase {
    SYSTEMTIME moment;
    int minutesEast;
};

template <std::size_t N>
void ExpectOffsets(const TIME_ZONE_INFORMATION& zone, const OffsetCase (&cases)[N])
{
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moment.wYear << "-" << c.moment.wMonth << "-" << c.moment.wDay
                                        << " " << c.moment.wHour << ":" << c.moment.wMinute);
        EXPECT_EQ(UtcOffsetFromRules(zone, c.moment), c.minutesEast);
    }
}

// Central Europe: daylight from the last Sunday of March (2026-03-29) to the
// last Sunday of October (2026-10-25).
TEST(UtcOffsetFromRules, WholeDaysAroundTheTransitions)
{
    const TIME_ZONE_INFORMATION zone =
        Zone(-60, YearlyRule(10, kSunday, kLastWeek, 3), 0, YearlyRule(3, kSunday, kLastWeek, 2), -60);
    const OffsetCase cases[] = {
        {Moment(2026, 1, 15, 12, 0), 60},
        {Moment(2026, 3, 28, 23, 59), 60},
        {Moment(2026, 3, 29, 0, 30), 120},  // before the 02:00 change: still the daylight day
        {Moment(2026, 7, 1, 12, 0), 120},
        {Moment(2026, 10, 24, 23, 59), 120},
        {Moment(2026, 10, 25, 1, 0), 60},  // before the 03:00 change: already the standard day
        {Moment(2026, 12, 17, 9, 5), 60},
        {Moment(2027, 3, 28, 12, 0), 120},  // the last Sunday of March 2027
        {Moment(2027, 3, 27, 12, 0), 60},
    };
    ExpectOffsets(zone, cases);
}

// Eastern North America: second Sunday of March (2026-03-08) to the first
// Sunday of November (2026-11-01).
TEST(UtcOffsetFromRules, NthWeekdayCountedFromTheFirstOfTheMonth)
{
    const TIME_ZONE_INFORMATION zone =
        Zone(300, YearlyRule(11, kSunday, 1, 2), 0, YearlyRule(3, kSunday, 2, 2), -60);
    const OffsetCase cases[] = {
        {Moment(2026, 3, 7, 12, 0), -300},
        {Moment(2026, 3, 8, 12, 0), -240},
        {Moment(2026, 10, 31, 12, 0), -240},
        {Moment(2026, 11, 1, 12, 0), -300},
    };
    ExpectOffsets(zone, cases);
}

// March 2026 has five Sundays: the fourth is the 22nd, the last the 29th.
TEST(UtcOffsetFromRules, FourthAndLastWeekDiffer)
{
    const SYSTEMTIME standard = YearlyRule(10, kSunday, kLastWeek, 3);
    const TIME_ZONE_INFORMATION fourth = Zone(-60, standard, 0, YearlyRule(3, kSunday, 4, 2), -60);
    const TIME_ZONE_INFORMATION last = Zone(-60, standard, 0, YearlyRule(3, kSunday, kLastWeek, 2), -60);
    EXPECT_EQ(UtcOffsetFromRules(fourth, Moment(2026, 3, 22, 12, 0)), 120);
    EXPECT_EQ(UtcOffsetFromRules(fourth, Moment(2026, 3, 21, 12, 0)), 60);
    EXPECT_EQ(UtcOffsetFromRules(last, Moment(2026, 3, 22, 12, 0)), 60);
}

// Eastern Australia: daylight from the first Sunday of October (2026-10-04)
// to the first Sunday of April (2026-04-05), across the turn of the year.
TEST(UtcOffsetFromRules, DaylightPeriodAcrossTheTurnOfTheYear)
{
    const TIME_ZONE_INFORMATION zone =
        Zone(-600, YearlyRule(4, kSunday, 1, 3), 0, YearlyRule(10, kSunday, 1, 2), -60);
    const OffsetCase cases[] = {
        {Moment(2026, 1, 15, 12, 0), 660},  {Moment(2026, 4, 4, 12, 0), 660},
        {Moment(2026, 4, 5, 12, 0), 600},   {Moment(2026, 7, 1, 12, 0), 600},
        {Moment(2026, 10, 3, 12, 0), 600},  {Moment(2026, 10, 4, 12, 0), 660},
        {Moment(2026, 12, 17, 12, 0), 660},
    };
    ExpectOffsets(zone, cases);
}

TEST(UtcOffsetFromRules, FixedTransitionDatesCompareTheYearFirst)
{
    const TIME_ZONE_INFORMATION zone =
        Zone(-60, FixedRule(2026, 10, 25, 3), 0, FixedRule(2026, 3, 29, 2), -60);
    const OffsetCase cases[] = {
        {Moment(2026, 3, 28, 12, 0), 60},   {Moment(2026, 3, 29, 12, 0), 120},
        {Moment(2026, 10, 24, 12, 0), 120}, {Moment(2026, 10, 25, 12, 0), 60},
        {Moment(2027, 7, 1, 12, 0), 60},    {Moment(2025, 7, 1, 12, 0), 60},
    };
    ExpectOffsets(zone, cases);
}

TEST(UtcOffsetFromRules, ZonesWithoutDaylightTime)
{
    const SYSTEMTIME none = {};
    // No transitions at all: the base bias alone, whatever the standard bias says.
    EXPECT_EQ(UtcOffsetFromRules(Zone(-330, none, -15, none, -60), Moment(2026, 7, 1, 12, 0)), 330);
    // Only a standard transition: base plus standard bias all year.
    const TIME_ZONE_INFORMATION standardOnly = Zone(180, YearlyRule(4, kSunday, 1, 0), 60, none, -60);
    EXPECT_EQ(UtcOffsetFromRules(standardOnly, Moment(2026, 7, 1, 12, 0)), -240);
    EXPECT_EQ(UtcOffsetFromRules(standardOnly, Moment(2026, 1, 1, 12, 0)), -240);
    // A daylight transition without a standard one: the base bias alone.
    const TIME_ZONE_INFORMATION daylightOnly = Zone(0, none, -30, YearlyRule(3, kSunday, 1, 0), -60);
    EXPECT_EQ(UtcOffsetFromRules(daylightOnly, Moment(2026, 7, 1, 12, 0)), 0);
}

TEST(UtcOffsetFromRules, MalformedRuleMeansStandardTime)
{
    const TIME_ZONE_INFORMATION badWeek =
        Zone(-60, YearlyRule(10, kSunday, 6, 3), 0, YearlyRule(3, kSunday, kLastWeek, 2), -60);
    const TIME_ZONE_INFORMATION badWeekday =
        Zone(-60, YearlyRule(10, 7, kLastWeek, 3), 0, YearlyRule(3, kSunday, kLastWeek, 2), -60);
    EXPECT_EQ(UtcOffsetFromRules(badWeek, Moment(2026, 7, 1, 12, 0)), 60);
    EXPECT_EQ(UtcOffsetFromRules(badWeekday, Moment(2026, 7, 1, 12, 0)), 60);
}

// The machine's own zone, checked against the system's conversion of a local
// noon (far from any transition hour) to UTC.
int SystemOffsetAtLocalNoon(const DateTime& day)
{
    DateTime noon = day;
    noon.SetTime(12, 0, 0);
    SYSTEMTIME local;
    SYSTEMTIME utc;
    EXPECT_TRUE(noon.ToSystemTime(local));
    EXPECT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
    return static_cast<int>(
        (DateTime::FromSystemTime(local).TotalSeconds() - DateTime::FromSystemTime(utc).TotalSeconds()) / 60);
}

TEST(UtcOffsetMinutes, AgreesWithTheSystemAtNoon)
{
    const int days[][3] = {{2026, 1, 15},  {2026, 4, 15}, {2026, 7, 1}, {2026, 10, 15},
                           {2026, 12, 17}, {2027, 3, 1},  {2027, 8, 1}};
    for (const auto& d : days) {
        DateTime value;
        value.SetDate(d[1], d[2], d[0]);
        SCOPED_TRACE(value.Format("yy-mm-dd").Data());
        const int expected = SystemOffsetAtLocalNoon(value);
        EXPECT_EQ(value.UtcOffsetMinutes(), expected);  // without a time: noon
        value.SetTime(12, 0, 0);
        EXPECT_EQ(value.UtcOffsetMinutes(), expected);
    }
}

TEST(UtcOffsetMinutes, OffsetTokenOfFormat)
{
    DateTime value;
    value.SetDate(7, 1, 2026);
    value.SetTime(12, 0, 0);
    const int offset = SystemOffsetAtLocalNoon(value);
    const int magnitude = offset < 0 ? -offset : offset;
    const String expected =
        String::Formatted("x%c%02d%02dx", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    EXPECT_STREQ(value.Format("xbx").Data(), expected.Data());
}

}  // namespace
