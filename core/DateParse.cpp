/*
 * Reads a date, a time of day or both from free text into a DateTime. A TextCursor moves over the
 * text while the date readers collect month, day and year in a DateFields; the time reader stores
 * directly into the DateTime. The date is read and set first, because a UTC offset after the time
 * shifts the complete value. If no date is found, the cursor returns to the start and the text is
 * tried as a time alone.
 */
#include "core/DateParse.h"

#include <cstdint>
#include <cstring>

#include "core/CharClass.h"

namespace {

// Numbers are capped well inside int: a longer run of digits is no date.
constexpr std::int64_t kNumberCap = 999999999;

bool IsDateSeparator(char c)
{
    return c == '/' || c == '.' || c == '-';
}

// Holds no length and relies on the terminator, which is neither digit, letter, blank nor
// separator, so the reading loops stop there. Advance and MoveTo check nothing.
class TextCursor {
public:
    explicit TextCursor(const char* text) : p_(text) {}

    const char* Position() const { return p_; }
    void MoveTo(const char* position) { p_ = position; }
    char Peek(int ahead = 0) const { return p_[ahead]; }
    void Advance(int count = 1) { p_ += count; }

    bool AtDigit() const { return IsDigit(static_cast<unsigned char>(*p_)); }
    bool AtLetter() const { return IsAsciiLetter(static_cast<unsigned char>(*p_)); }

    void SkipBlanks()
    {
        while (IsBlank(static_cast<unsigned char>(*p_)))
            ++p_;
    }

    bool Skip(char c)
    {
        if (*p_ != c)
            return false;
        ++p_;
        return true;
    }

    bool SkipDateSeparator()
    {
        if (!IsDateSeparator(*p_))
            return false;
        ++p_;
        return true;
    }

    // Takes no sign, and leaves value and position alone when no digit is present.
    bool ReadNumber(int& value)
    {
        if (!AtDigit())
            return false;
        std::int64_t number = 0;
        while (AtDigit()) {
            number = number * 10 + (*p_ - '0');
            // Capping at each step keeps the next multiplication within 64 bits, while the
            // remaining digits are still consumed.
            if (number > kNumberCap)
                number = kNumberCap;
            ++p_;
        }
        value = static_cast<int>(number);
        return true;
    }

    // A name of the table, written in full or as its first three letters, in
    // any case. Returns its 1-based index, or 0.
    int ReadName(const char* (*name)(int), int count)
    {
        for (int i = 1; i <= count; ++i) {
            const char* candidate = name(i);
            const int length = static_cast<int>(std::strlen(candidate));
            // The full name goes first; otherwise "March" would match as "Mar" and leave "ch" in
            // the text.
            if (StartsWithNoCase(candidate, length)) {
                p_ += length;
                return i;
            }
            if (StartsWithNoCase(candidate, 3)) {
                p_ += 3;
                return i;
            }
        }
        return 0;
    }

    // Takes lower case only and does not compare the suffix with the number before it.
    bool ReadOrdinalSuffix()
    {
        static const char* const kSuffixes[] = {"th", "st", "nd", "rd"};
        for (const char* suffix : kSuffixes) {
            if (p_[0] == suffix[0] && p_[1] == suffix[1]) {
                p_ += 2;
                return true;
            }
        }
        return false;
    }

private:
    // Stops at the text's terminator, which never matches a letter.
    bool StartsWithNoCase(const char* word, int length) const
    {
        for (int i = 0; i < length; ++i) {
            if (ToLowerAsciiChar(static_cast<unsigned char>(p_[i])) !=
                ToLowerAsciiChar(static_cast<unsigned char>(word[i])))
                return false;
        }
        return true;
    }

    const char* p_;
};

// ReadNumbersFirst fills this by position, so the order month, day, year must stay.
struct DateFields {
    int month = 0;
    int day = 0;
    int year = 0;
};

// "December 17th, 2026", "Dec 17 2026"; "December 2026" is the first of the
// month, and so is a month whose following number starts a time of day.
bool ReadMonthFirst(TextCursor& cursor, DateFields& date)
{
    date.month = cursor.ReadName(MonthName, 12);
    if (date.month == 0)
        return false;
    cursor.SkipBlanks();
    if (!cursor.ReadNumber(date.day))
        return false;
    cursor.ReadOrdinalSuffix();
    cursor.Skip(',');
    cursor.SkipBlanks();
    const char* yearStart = cursor.Position();
    // A colon after the number means it was an hour. In "Dec 2026 10:30" the 2026 was read as the
    // day and 10 as the year; the lines below make 2026 the year, set the day to 1 and go back to
    // "10:30".
    if (cursor.ReadNumber(date.year) && cursor.Peek() != ':')
        return true;
    date.year = date.day;
    date.day = 1;
    cursor.MoveTo(yearStart);
    return true;
}

// "12/17/2026", "17.12.2026" (day first), "2026-12-17", "17-Dec-2026",
// "12/2026" (the first of the month).
bool ReadNumbersFirst(TextCursor& cursor, bool dayFirst, DateFields& date)
{
    int first = 0;
    cursor.ReadNumber(first);
    const bool separated = cursor.SkipDateSeparator();
    if (cursor.AtLetter()) {
        date.day = first;
        date.month = cursor.ReadName(MonthName, 12);
        if (date.month == 0)
            return false;
        cursor.SkipDateSeparator();
        cursor.SkipBlanks();
        return cursor.ReadNumber(date.year);
    }
    int second = 0;
    // Without a separator this is no date: "10:30" fails here and is read as a time later.
    if (!separated || !cursor.ReadNumber(second))
        return false;
    // Two numbers only are month and year. A third counts only if a digit directly follows the
    // separator.
    if (!IsDateSeparator(cursor.Peek()) || !IsDigit(static_cast<unsigned char>(cursor.Peek(1)))) {
        date.month = first;
        date.year = second;
        date.day = 1;
        return true;
    }
    cursor.SkipDateSeparator();
    int third = 0;
    cursor.ReadNumber(third);
    // A large first number is a year whatever dayFirst says: "2026-12-17" gives month 12, day 17,
    // year 2026.
    if (first > 1000 && third < 32) {
        date = {second, third, first};
    } else if (dayFirst) {
        date = {second, first, third};
    } else {
        date = {first, second, third};
    }
    return true;
}

bool ReadDate(TextCursor& cursor, bool dayFirst, DateFields& date)
{
    cursor.SkipBlanks();
    // ReadName moves the cursor only on a match, so a text starting with a month name reaches the
    // test below untouched.
    if (cursor.AtLetter() && cursor.ReadName(WeekdayName, 7) != 0) {
        cursor.Skip(',');
        cursor.SkipBlanks();
    }
    if (cursor.AtLetter())
        return ReadMonthFirst(cursor, date);
    if (cursor.AtDigit())
        return ReadNumbersFirst(cursor, dayFirst, date);
    return false;
}

// "a", "am", "a.m." and the same with p, in either case.
void ReadNoonMarker(TextCursor& cursor, int& hour)
{
    const char marker = static_cast<char>(ToLowerAsciiChar(static_cast<unsigned char>(cursor.Peek())));
    if (marker != 'a' && marker != 'p')
        return;
    cursor.Advance();
    // 12a becomes 0 and 12p stays 12, while 5p becomes 17. An hour above 12 is not changed by
    // either marker.
    if (marker == 'a' && hour == 12)
        hour = 0;
    if (marker == 'p' && hour < 12)
        hour += 12;
    cursor.Skip('.');
    if (!cursor.Skip('m'))
        cursor.Skip('M');
    cursor.Skip('.');
}

// "+hhmm" or "-hhmm": minutes east of UTC.
bool ReadUtcOffset(TextCursor& cursor, int& minutesEast)
{
    const char sign = cursor.Peek();
    if (sign != '+' && sign != '-')
        return false;
    // All four digits are checked before anything moves, so on failure the cursor and minutesEast
    // are unchanged. The check stops at the terminator and does not read past it.
    for (int i = 1; i <= 4; ++i) {
        if (!IsDigit(static_cast<unsigned char>(cursor.Peek(i))))
            return false;
    }
    const int hours = (cursor.Peek(1) - '0') * 10 + (cursor.Peek(2) - '0');
    const int minutes = (cursor.Peek(3) - '0') * 10 + (cursor.Peek(4) - '0');
    // "+0530" gives 330 and "-0800" gives -480.
    minutesEast = (sign == '-' ? -1 : 1) * (hours * 60 + minutes);
    cursor.Advance(5);
    return true;
}

bool ReadTime(TextCursor& cursor, DateTime& value, const DateParseContext& context)
{
    cursor.SkipBlanks();
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!cursor.ReadNumber(hour) || !cursor.Skip(':') || !cursor.ReadNumber(minute))
        return false;
    // A colon without a digit behind it is left in the text, and the seconds stay 0.
    if (cursor.Peek() == ':' && IsDigit(static_cast<unsigned char>(cursor.Peek(1)))) {
        cursor.Skip(':');
        cursor.ReadNumber(second);
    }
    cursor.SkipBlanks();
    ReadNoonMarker(cursor, hour);
    // Stored before it is checked, so after a failure value holds a bad time, which ParseDateTime
    // clears.
    value.SetTime(hour, minute, second);
    if (value.IsTimeInvalid())
        return false;
    cursor.SkipBlanks();
    int givenOffset = 0;
    // Converts to local time: 12:00+0100 with a local offset of -300 moves by -300 - 60 = -360
    // minutes, to 06:00.
    if (ReadUtcOffset(cursor, givenOffset))
        value.AddMinutes(context.localOffsetMinutes(value) - givenOffset);
    return true;
}

}  // namespace

bool ParseDateTime(DateTime& value, const char* text, bool dayFirst, const DateParseContext& context)
{
    // Cleared first, so nothing of the old value survives a failed parse.
    value.ClearDate();
    value.ClearTime();
    if (text == nullptr)
        return false;

    TextCursor cursor(text);
    DateFields date;
    if (ReadDate(cursor, dayFirst, date)) {
        value.SetDate(date.month, date.day, ExpandTwoDigitYear(date.year, context.currentYear));
        // One comma or colon may join the date and the time, as in "12/17/2026:10:30".
        if (cursor.Peek() == ',' || cursor.Peek() == ':')
            cursor.Advance();
    } else {
        // ReadDate may have consumed part of a time, such as the 10 of "10:30".
        cursor.MoveTo(text);
    }
    if (!ReadTime(cursor, value, context))
        value.ClearTime();
    // One valid half is enough; the caller has to ask which one it got.
    return !value.IsDateInvalid() || !value.IsTimeInvalid();
}

bool DateTime::Parse(const char* text, bool dayFirst)
{
    // The offset is asked for the parsed moment rather than for now, as daylight saving can make
    // the two differ.
    const DateParseContext context{NowLocal().Year(),
                                   [](const DateTime& moment) { return moment.UtcOffsetMinutes(); }};
    return ParseDateTime(*this, text, dayFirst, context);
}
