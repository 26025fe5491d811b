/*
 * Tests, compares, prints, reads and stamps the dates kept in file records. Month 0 marks a
 * missing date and a negative hour a missing time, and both the validity test and the comparison
 * rest on this. File times are read and written as UTC, with no conversion to local time.
 */
#include "session/RecordDates.h"

#include "core/Win32.h"

namespace {

int Sign(long long difference)
{
    return difference > 0 ? 1 : (difference < 0 ? -1 : 0);
}

long long SecondsOfDay(const format::DateFields& date)
{
    return date.hour * 3600LL + date.minute * 60LL + date.second;
}

}  // namespace

bool IsValidRecordDate(const format::DateFields& date)
{
    return date.month != 0 && date.hour >= 0;
}

int CompareRecordDates(const format::DateFields& a, const format::DateFields& b)
{
    const bool aHasDate = a.month != 0;
    const bool bHasDate = b.month != 0;
    // A missing date counts as later than any real one, and two missing dates are equal.
    if (!aHasDate || !bHasDate)
        return Sign(static_cast<int>(!aHasDate) - static_cast<int>(!bHasDate));
    if (a.year != b.year)
        return Sign(a.year - b.year);
    if (a.month != b.month)
        return Sign(a.month - b.month);
    if (a.day != b.day)
        return Sign(a.day - b.day);
    const bool aHasTime = a.hour >= 0;
    const bool bHasTime = b.hour >= 0;
    // On the same day a missing time likewise counts as later than any given time.
    if (!aHasTime || !bHasTime)
        return Sign(static_cast<int>(!aHasTime) - static_cast<int>(!bHasTime));
    const long long difference = SecondsOfDay(a) - SecondsOfDay(b);
    // One second of difference counts as equal: 10:00:00 matches 10:00:01 but is earlier than
    // 10:00:02. Equality therefore does not carry over from pair to pair, and across midnight the
    // day has already decided.
    return difference >= -1 && difference <= 1 ? 0 : Sign(difference);
}

String RecordDateText(const format::DateFields& date)
{
    return String::Formatted("%d/%02d/%02d %02d:%02d:%02d", date.year, date.month, date.day, date.hour,
                             date.minute, date.second);
}

bool ReadLastWriteDate(const String& path, format::DateFields& date)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    SYSTEMTIME time;
    if (!GetFileAttributesExW(path.DataW(), GetFileExInfoStandard, &data) ||
        !FileTimeToSystemTime(&data.ftLastWriteTime, &time))
        return false;
    date = format::DateFields{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
    return true;
}

bool StampFileTimes(void* handle, const format::DateFields& date)
{
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(date.year);
    time.wMonth = static_cast<WORD>(date.month);
    time.wDay = static_cast<WORD>(date.day);
    time.wHour = static_cast<WORD>(date.hour);
    time.wMinute = static_cast<WORD>(date.minute);
    time.wSecond = static_cast<WORD>(date.second);
    FILETIME stamp;
    // Fields out of range, such as month 0, fail the conversion and leave the file untouched. The
    // null leaves the last-access time alone.
    return SystemTimeToFileTime(&time, &stamp) && SetFileTime(handle, &stamp, nullptr, &stamp);
}
