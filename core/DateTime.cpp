/*
 * Converts between calendar dates and a continuous day number and does date and time arithmetic on
 * top of it. SetDate and SetDayNumber are the two directions; both end in WeekdayOf, so fields,
 * day number and weekday change together. The setters store what they get unchecked, and
 * IsDateInvalid and IsTimeInvalid judge it afterwards. Added hours become minutes, whole days
 * carry into AddDays, and that goes through SetDayNumber to get month lengths and leap years
 * right.
 */
#include "core/DateTime.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/Win32.h"

namespace {

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

// The first day of the Gregorian calendar, as y * 10,000 + m * 100 + d.
constexpr std::int64_t kGregorianStart = 15821015;
// The first Julian Day of the Gregorian calendar.
constexpr std::int64_t kGregorianStartJulianDay = 2299160;

constexpr int kMinutesPerDay = 1440;
constexpr int kSystemTimeFirstYear = 1601;
constexpr int kSystemTimeLastYear = 30827;

std::int64_t Trunc(double x)
{
    return static_cast<std::int64_t>(std::trunc(x));
}

// The classical Julian-Day construction, minus one. Negative years count
// from 1 BC = -1, so they move one up before the computation.
std::int64_t DayNumberOf(std::int64_t month, std::int64_t day, std::int64_t year)
{
    if (year < 0)
        year += 1;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. The Gregorian test below still holds: 1583-01-01 becomes
    // 15,821,301, past the start.
    if (month <= 2) {
        month += 12;
        year -= 1;
    }
    std::int64_t gregorian = 0;
    if (year * 10000 + month * 100 + day >= kGregorianStart)
        gregorian = 2 - year / 100 + year / 400;
    // For 2000-01-01, by now month 13 of 1999: 730,134 + 428 + 1 - 13 + 1,720,994 = 2,451,544.
    return Trunc(365.25 * static_cast<double>(year)) + Trunc(30.6001 * static_cast<double>(month + 1)) + day +
           gregorian + 1720994;
}

int WeekdayOf(std::int64_t dayNumber)
{
    // Day number 0 stands for no date; weekday 0 makes IsDateInvalid reject it.
    if (dayNumber == 0)
        return 0;
    // 2,451,546 leaves 6 modulo 7, so 2000-01-01 gets 7, Saturday. The step below is needed
    // because % keeps the sign of a negative dividend.
    std::int64_t shifted = (dayNumber + 2) % 7;
    if (shifted < 0)
        shifted += 7;
    return static_cast<int>(shifted) + 1;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // Division truncates toward zero, so an inexact negative quotient moves one down: -30 by 1440
    // gives -1, not 0.
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

bool IsLeapYear(int year)
{
    if (year < 1582)
        return year % 4 == 0;
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int month, int year)
{
    static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return kLengths[month - 1];
}

const char* MonthName(int month)
{
    return (month >= 1 && month <= 12) ? kMonthNames[month - 1] : "";
}

const char* WeekdayName(int weekday)
{
    return (weekday >= 1 && weekday <= 7) ? kWeekdayNames[weekday - 1] : "";
}

int ExpandTwoDigitYear(int year, int currentYear)
{
    if (year < 0 || year > 100)
        return year;
    const int century = static_cast<int>(FloorDiv(currentYear, 100) * 100);
    int best = 0;
    int bestDistance = INT32_MAX;
    for (int candidate : {century - 100 + year, century + year, century + 100 + year}) {
        const int distance = std::abs(candidate - currentYear);
        // Candidates run upward, so <= lets the later year win a tie: for 74 in 2024, 1974 and
        // 2074 are both 50 away and 2074 is kept.
        if (distance <= bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

DateTime DateTime::NowLocal()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return FromSystemTime(now);
}

DateTime DateTime::NowUtc()
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    return FromSystemTime(now);
}

DateTime DateTime::FromSystemTime(const SYSTEMTIME& time)
{
    DateTime value;
    // wDayOfWeek is not read; SetDate works out the weekday itself.
    value.SetDate(time.wMonth, time.wDay, time.wYear);
    value.SetTime(time.wHour, time.wMinute, time.wSecond);
    return value;
}

DateTime DateTime::FromFileTime(const FILETIME& time)
{
    SYSTEMTIME system;
    if (!FileTimeToSystemTime(&time, &system))
        return DateTime();
    return FromSystemTime(system);
}

void DateTime::SetDate(int month, int day, int year)
{
    month_ = month;
    day_ = day;
    year_ = year;
    // An unset year must not enter the formula; day number 0 gives weekday 0 and so an invalid
    // date.
    const std::int64_t dayNumber = year == kYearNotSet ? 0 : DayNumberOf(month, day, year);
    dayNumber_ = static_cast<std::int32_t>(dayNumber);
    weekday_ = WeekdayOf(dayNumber);
}

// Meeus' inverse of the Julian-Day construction.
void DateTime::SetDayNumber(int dayNumber)
{
    const std::int64_t n = dayNumber;
    const std::int64_t julianDay = n + 1;
    std::int64_t a = julianDay;
    // Strictly greater: Julian Day 2,299,160 is still 1582-10-04, and 2,299,161, which is
    // 1582-10-15, is the first to need the century correction.
    if (julianDay > kGregorianStartJulianDay) {
        const std::int64_t alpha = Trunc((static_cast<double>(julianDay) - 1867216.25) / 36524.25);
        a = n + alpha - alpha / 4 + 2;
    }
    const std::int64_t b = a < 1721424 ? a + 1158 : a + 1524;
    const std::int64_t c = Trunc((static_cast<double>(b) - 122.1) / 365.25);
    const std::int64_t d = Trunc(365.25 * static_cast<double>(c));
    // e is a month number from 4 to 15, where 14 and 15 are January and February. For day number
    // 2,451,544: b = 2,453,082, c = 6715, d = 2,452,653 and e = 14, which gives day 1, month 1,
    // year 2000.
    const std::int64_t e = Trunc(static_cast<double>(b - d) / 30.6001);
    day_ = static_cast<std::int32_t>(b - d - Trunc(30.6001 * static_cast<double>(e)));
    month_ = static_cast<std::int32_t>(e < 14 ? e - 1 : e - 13);
    year_ = static_cast<std::int32_t>(month_ >= 3 ? c - 4716 : c - 4715);
    dayNumber_ = dayNumber;
    weekday_ = WeekdayOf(n);
}

void DateTime::ClearDate()
{
    dayNumber_ = 0;
    month_ = 0;
    day_ = 0;
    year_ = kYearNotSet;
    weekday_ = 0;
}

void DateTime::SetTime(int hour, int minute, int second)
{
    hour_ = hour;
    minute_ = minute;
    second_ = second;
}

void DateTime::ClearTime()
{
    SetTime(-1, -1, -1);
}

void DateTime::AddDays(int days)
{
    if (IsDateInvalid())
        return;
    SetDayNumber(static_cast<int>(static_cast<std::int64_t>(dayNumber_) + days));
}

void DateTime::AddHours(int hours)
{
    AddMinutes(static_cast<std::int64_t>(hours) * 60);
}

void DateTime::AddMinutes(std::int64_t minutes)
{
    if (IsTimeInvalid())
        SetTime(0, 0, 0);
    // At 00:30, adding -60 gives total -30, days -1 and minute 1410 of the day: 23:30 of the day
    // before. Seconds stay as they are.
    const std::int64_t total = hour_ * 60 + minute_ + minutes;
    const std::int64_t days = FloorDiv(total, kMinutesPerDay);
    const std::int64_t minuteOfDay = total - days * kMinutesPerDay;
    hour_ = static_cast<std::int32_t>(minuteOfDay / 60);
    minute_ = static_cast<std::int32_t>(minuteOfDay % 60);
    if (days != 0)
        AddDays(static_cast<int>(days));
}

bool DateTime::IsDateInvalid() const
{
    // SetDate computes a day number even for 30 February, so the day limit here is what rejects
    // such a date.
    return month_ < 1 || month_ > 12 || weekday_ < 1 || weekday_ > 7 || day_ < 1 ||
           day_ > DaysInMonth(month_, year_) || year_ == kYearNotSet;
}

bool DateTime::IsTimeInvalid() const
{
    return hour_ < 0 || hour_ > 23 || minute_ < 0 || minute_ > 59 || second_ < 0 || second_ > 59;
}

std::int64_t DateTime::TotalSeconds() const
{
    std::int64_t seconds = 0;
    // Widened before the product, since 2,451,544 x 86,400 is about 211.8 billion.
    if (!IsDateInvalid())
        seconds += static_cast<std::int64_t>(dayNumber_) * 86400;
    if (!IsTimeInvalid())
        seconds += hour_ * 3600 + minute_ * 60 + second_;
    return seconds;
}

int DateTime::Compare(const DateTime& other) const
{
    const bool invalid = IsDateInvalid();
    const bool otherInvalid = other.IsDateInvalid();
    if (invalid || otherInvalid)
        return invalid == otherInvalid ? 0 : (invalid ? -1 : 1);
    if (dayNumber_ == other.dayNumber_)
        return 0;
    return dayNumber_ < other.dayNumber_ ? -1 : 1;
}

bool DateTime::ToSystemTime(SYSTEMTIME& time) const
{
    if (IsDateInvalid() || year_ < kSystemTimeFirstYear || year_ > kSystemTimeLastYear)
        return false;
    const bool withTime = !IsTimeInvalid();
    time.wYear = static_cast<WORD>(year_);
    time.wMonth = static_cast<WORD>(month_);
    time.wDay = static_cast<WORD>(day_);
    // SYSTEMTIME counts Sunday as 0, one less than weekday_.
    time.wDayOfWeek = static_cast<WORD>(weekday_ - 1);
    time.wHour = static_cast<WORD>(withTime ? hour_ : 0);
    time.wMinute = static_cast<WORD>(withTime ? minute_ : 0);
    time.wSecond = static_cast<WORD>(withTime ? second_ : 0);
    time.wMilliseconds = 0;
    return true;
}

bool DateTime::ToFileTime(FILETIME& time) const
{
    SYSTEMTIME system;
    // The && keeps an unfilled system time from reaching the conversion.
    return ToSystemTime(system) && SystemTimeToFileTime(&system, &time);
}
