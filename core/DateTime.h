// DateTime: the calendar value of the system. A date on a day-number scale
// (Julian Day Number minus one; 2000-01-01 is 2,451,544) with an optional time
// of day. Before 1582-10-15 the Julian calendar applies, from then on the
// Gregorian one, so that 1582-10-15 directly follows 1582-10-04.
#pragma once

#include <cstdint>

#include "core/String.h"

struct _SYSTEMTIME;
struct _FILETIME;

constexpr int kYearNotSet = INT32_MIN;

// Leap years: every fourth year before 1582, the Gregorian rule from then on.
bool IsLeapYear(int year);
// 0 for a month outside 1-12.
int DaysInMonth(int month, int year);
// "January" ... "December" / "Sunday" ... "Saturday" (weekday 1 = Sunday);
// the empty text outside the range.
const char* MonthName(int month);
const char* WeekdayName(int weekday);

// A year from 0 to 100 moves into the century that puts it closest to
// currentYear (the later one on a tie); other years stay as they are.
int ExpandTwoDigitYear(int year, int currentYear);

class DateTime {
public:
    // No date, no time of day.
    DateTime() = default;

    static DateTime NowLocal();
    static DateTime NowUtc();
    // Date and time of day of a system time (milliseconds are dropped).
    static DateTime FromSystemTime(const _SYSTEMTIME& time);
    // A file time taken as it stands (UTC for file stamps); no date when the
    // system cannot convert it.
    static DateTime FromFileTime(const _FILETIME& time);

    // Sets the fields and recomputes day number and weekday.
    void SetDate(int month, int day, int year);
    // The date of a day number (the inverse of SetDate).
    void SetDayNumber(int dayNumber);
    void ClearDate();
    void SetTime(int hour, int minute, int second);
    void ClearTime();

    // Carries into the next larger unit; negative values borrow. A value
    // without a time of day counts from midnight. Without a valid date the
    // carries into days are dropped.
    void AddDays(int days);
    void AddHours(int hours);
    void AddMinutes(std::int64_t minutes);

    bool IsDateInvalid() const;
    bool IsTimeInvalid() const;

    int DayNumber() const { return dayNumber_; }
    int Month() const { return month_; }
    int Day() const { return day_; }
    int Year() const { return year_; }
    int Weekday() const { return weekday_; }
    int Hour() const { return hour_; }
    int Minute() const { return minute_; }
    int Second() const { return second_; }

    // Day number x 86,400 plus the time of day; an invalid part counts as 0.
    std::int64_t TotalSeconds() const;
    // Dates only: an invalid date sorts before every valid one. -1, 0, 1.
    int Compare(const DateTime& other) const;

    // False for an invalid date or a year outside the system's range; a
    // missing time of day becomes midnight.
    bool ToSystemTime(_SYSTEMTIME& time) const;
    bool ToFileTime(_FILETIME& time) const;

    // Text per the mask language (core/DateFormat.cpp); an empty or null
    // mask means "m/d/y h:ii:ssap". Never fails.
    String Format(const char* mask) const;

    // The tolerant reader of typed dates and times (core/DateParse.cpp).
    // Returns whether a valid date or a valid time of day was read; a part
    // not found is left cleared.
    bool Parse(const char* text, bool dayFirst = false);

    // Minutes east of UTC of local time at this date and time, from the
    // system's time-zone rules for its year (core/TimeZone.cpp).
    int UtcOffsetMinutes() const;

private:
    std::int32_t dayNumber_ = 0;
    std::int32_t month_ = 0;
    std::int32_t day_ = 0;
    std::int32_t year_ = kYearNotSet;
    std::int32_t weekday_ = 0;
    std::int32_t hour_ = -1;
    std::int32_t minute_ = -1;
    std::int32_t second_ = -1;
};

// What Format uses for an empty mask.
constexpr const char* kDefaultDateTimeMask = "m/d/y h:ii:ssap";
