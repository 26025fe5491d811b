#include "core/TimeZone.h"

#include <compare>

#include "core/DateTime.h"

namespace {

using TimeZoneForYearFunction = BOOL(WINAPI*)(USHORT year, PDYNAMIC_TIME_ZONE_INFORMATION zone,
                                              LPTIME_ZONE_INFORMATION rules);

struct CalendarDay {
    int year;
    int month;
    int day;

    auto operator<=>(const CalendarDay&) const = default;
};

// The day on which a transition rule takes effect in a year: either a fixed
// date with its own year, or weekday w in week n of the month, n = 5 being
// the last such weekday. False for a rule that is neither.
bool TransitionDay(const SYSTEMTIME& rule, int year, CalendarDay& day)
{
    const int month = rule.wMonth;
    if (month < 1 || month > 12)
        return false;
    if (rule.wYear != 0) {
        day = {rule.wYear, month, rule.wDay};
        return true;
    }
    const int week = rule.wDay;
    if (week < 1 || week > 5 || rule.wDayOfWeek > 6)
        return false;
    const int weekday = rule.wDayOfWeek + 1;  // DateTime counts Sunday as 1
    DateTime reference;
    if (week == 5) {
        const int last = DaysInMonth(month, year);
        reference.SetDate(month, last, year);
        day = {year, month, last - (reference.Weekday() - weekday + 7) % 7};
    } else {
        reference.SetDate(month, 1, year);
        day = {year, month, 1 + (weekday - reference.Weekday() + 7) % 7 + 7 * (week - 1)};
    }
    return true;
}

bool IsDaylightDay(const TIME_ZONE_INFORMATION& zone, const SYSTEMTIME& moment)
{
    CalendarDay daylightStart;
    CalendarDay standardStart;
    if (!TransitionDay(zone.DaylightDate, moment.wYear, daylightStart) ||
        !TransitionDay(zone.StandardDate, moment.wYear, standardStart))
        return false;
    const CalendarDay today{moment.wYear, moment.wMonth, moment.wDay};
    if (daylightStart < standardStart)
        return today >= daylightStart && today < standardStart;
    if (standardStart < daylightStart)
        return today >= daylightStart || today < standardStart;
    return false;
}

// UTC minus local time, the system's convention.
int BiasAt(const TIME_ZONE_INFORMATION& zone, const SYSTEMTIME& moment)
{
    const bool hasStandard = zone.StandardDate.wMonth != 0;
    const bool hasDaylight = zone.DaylightDate.wMonth != 0;
    if (hasDaylight && !hasStandard)
        return zone.Bias;
    if (hasDaylight && IsDaylightDay(zone, moment))
        return zone.Bias + zone.DaylightBias;
    return hasStandard ? zone.Bias + zone.StandardBias : zone.Bias;
}

// Without per-year rules: the bias in force now, 0 when the system has none.
int CurrentBias()
{
    TIME_ZONE_INFORMATION zone;
    const DWORD answer = GetTimeZoneInformation(&zone);
    if (answer == TIME_ZONE_ID_INVALID)
        return 0;
    if (answer == TIME_ZONE_ID_DAYLIGHT)
        return zone.Bias + zone.DaylightBias;
    return zone.StandardDate.wMonth != 0 ? zone.Bias + zone.StandardBias : zone.Bias;
}

// Windows Vista and later; looked up once per process.
TimeZoneForYearFunction TimeZoneForYear()
{
    static const TimeZoneForYearFunction function =
        reinterpret_cast<TimeZoneForYearFunction>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTimeZoneInformationForYear")));
    return function;
}

}  // namespace

int UtcOffsetFromRules(const TIME_ZONE_INFORMATION& zone, const SYSTEMTIME& moment)
{
    return -BiasAt(zone, moment);
}

int DateTime::UtcOffsetMinutes() const
{
    DateTime at = IsDateInvalid() ? NowLocal() : *this;
    if (at.IsTimeInvalid())
        at.SetTime(12, 0, 0);
    SYSTEMTIME moment;
    if (!at.ToSystemTime(moment))
        GetLocalTime(&moment);

    const TimeZoneForYearFunction forYear = TimeZoneForYear();
    TIME_ZONE_INFORMATION zone;
    if (forYear != nullptr && forYear(moment.wYear, nullptr, &zone))
        return UtcOffsetFromRules(zone, moment);
    return -CurrentBias();
}
