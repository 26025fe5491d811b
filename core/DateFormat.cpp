// The mask language of DateTime::Format. Each mask character is read with one
// character of look-ahead: a doubled letter is one token ("yy", "MM", ...),
// "ap" and "AP" are the noon markers, every other character is copied.
#include <cstdlib>
#include <cstring>

#include "core/DateTime.h"
#include "core/NumberWords.h"

namespace {

void AppendNumber(String& out, int value, bool twoDigits)
{
    out.AppendFormat(twoDigits ? "%02d" : "%d", value);
}

// The full name, or its first three letters.
void AppendName(String& out, const char* name, bool full)
{
    // A name shorter than three letters is taken whole, so Append is not asked for more than there
    // is.
    const int length = static_cast<int>(std::strlen(name));
    out.Append(name, full || length < 3 ? length : 3);
}

// Year modulo 100 in words, as in "Oh Five" or "Eighty Four".
void AppendShortYearWords(String& out, int year)
{
    const int twoDigits = year % 100;
    if (twoDigits >= 0 && twoDigits < 10)
        out.Append("Oh ");
    out.Append(NumberWords(twoDigits));
}

// The sign is written separately and the parts come from the magnitude, as % on a negative number
// gives a negative rest: -330 becomes "-0530".
void AppendUtcOffset(String& out, int minutesEast)
{
    const int magnitude = std::abs(minutesEast);
    out.AppendFormat("%c%02d%02d", minutesEast < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
}

}  // namespace

String DateTime::Format(const char* mask) const
{
    // A null or empty mask selects the default one.
    if (mask == nullptr || *mask == '\0')
        mask = kDefaultDateTimeMask;
    String out;
    const char* p = mask;
    while (*p != '\0') {
        const char c = *p;
        // p[1] can be read because *p is not the terminator. Pairs are taken from the left, so
        // "yyy" is "yy" followed by "y".
        const bool doubled = p[1] == c;
        int consumed = doubled ? 2 : 1;
        switch (c) {
        case 'y':
            // For 2005 "yy" gives 2005 and "y" gives 05.
            if (doubled)
                out.AppendFormat("%04d", year_);
            else
                out.AppendFormat("%02d", year_ % 100);
            break;
        case 'Y':
            if (doubled)
                out.Append(NumberWords(year_, NumberStyle::Year));
            else
                AppendShortYearWords(out, year_);
            break;
        case 'm':
            AppendNumber(out, month_, doubled);
            break;
        case 'M':
            AppendName(out, MonthName(month_), doubled);
            break;
        case 'd':
            AppendNumber(out, day_, doubled);
            break;
        case 'D':
            // The single letter adds only the suffix, so a number followed by its suffix is
            // written "dD".
            out.Append(doubled ? OrdinalWords(day_) : OrdinalSuffix(day_));
            break;
        case 'w':
            AppendNumber(out, weekday_, doubled);
            break;
        case 'W':
            AppendName(out, WeekdayName(weekday_), doubled);
            break;
        case 'h':
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            AppendNumber(out, hour_ % 12 == 0 ? 12 : hour_ % 12, doubled);
            break;
        case 'H':
            AppendNumber(out, hour_, doubled);
            break;
        case 'i':
            AppendNumber(out, minute_, doubled);
            break;
        case 's':
            AppendNumber(out, second_, doubled);
            break;
        case 'b':
            AppendUtcOffset(out, UtcOffsetMinutes());
            // The offset has no doubled form, so "bb" writes it twice.
            consumed = 1;
            break;
        case 'a':
        case 'A':
            // Undoes the doubling: in "aap" the first a is copied and "ap" is still found as the
            // marker.
            consumed = 1;
            if (p[1] == (c == 'a' ? 'p' : 'P')) {
                if (c == 'a')
                    out.AppendChar(hour_ < 12 ? 'a' : 'p');
                else
                    out.Append(hour_ < 12 ? "a.m." : "p.m.");
                consumed = 2;
            } else {
                out.AppendChar(c);
            }
            break;
        default:
            out.AppendChar(c);
            // Copied characters go one at a time, so a doubled one such as "--" keeps its length.
            consumed = 1;
            break;
        }
        p += consumed;
    }
    return out;
}
