/*
 * Words a duration as a single unit while it is small and as a pair of neighbouring units above
 * that, dropping whatever is smaller than the second unit.
 */
#include "core/Durations.h"

namespace {

constexpr std::int64_t kMinutesPerDay = 1440;

// "%I64d <major>%s, %I64d <minor>s": the major unit singular only for 1.
String UnitPair(std::int64_t major, const char* majorUnit, std::int64_t minor, const char* minorUnit)
{
    return String::Formatted("%I64d %s%s, %I64d %ss", major, majorUnit, major == 1 ? "" : "s", minor,
                             minorUnit);
}

String Minutes(std::int64_t seconds)
{
    return UnitPair(seconds / 60, "minute", seconds % 60, "second");
}

String Hours(std::int64_t minutes)
{
    return UnitPair(minutes / 60, "hour", minutes % 60, "minute");
}

String Days(std::int64_t minutes)
{
    // 1500 minutes give 1 day and 25 % 24 = 1 hour; minutes beyond the full hour are dropped.
    return UnitPair(minutes / kMinutesPerDay, "day", minutes / 60 % 24, "hour");
}

}  // namespace

String FormatDurationSeconds(std::int64_t seconds)
{
    // 99 reads "99 seconds", 100 already "1 minute, 40 seconds".
    if (seconds < 100)
        return String::Formatted("%d seconds", static_cast<int>(seconds));
    if (seconds < 3600)
        return Minutes(seconds);
    const std::int64_t minutes = seconds / 60;
    // Exactly one day still reads as 24 hours here.
    if (minutes <= kMinutesPerDay)
        return Hours(minutes);
    return Days(minutes);
}

String FormatDurationMilliseconds(std::int64_t milliseconds)
{
    if (milliseconds < 1000)
        return String::Formatted("%I64d millisecond%s", milliseconds, milliseconds == 1 ? "" : "s");
    // Rounds to one decimal, so 99,999 reads "100.0 seconds".
    if (milliseconds < 100000)
        return String::Formatted("%.1f seconds", static_cast<double>(milliseconds) / 1000);
    const std::int64_t seconds = milliseconds / 1000;
    if (seconds < 3600)
        return Minutes(seconds);
    const std::int64_t minutes = seconds / 60;
    // Unlike in the seconds version, exactly 1440 minutes go to Days here and read "1 day, 0
    // hours".
    if (minutes < kMinutesPerDay)
        return Hours(minutes);
    return Days(minutes);
}
