/*
 * Pins the text that DateTime::Format gives for each mask letter. Most tests run a table of
 * expected texts over moments built by MomentOf, and compare the formatted result character by
 * character. The last test feeds in unset and impossible dates, which must still format.
 */
#include "core/DateTime.h"

#include <gtest/gtest.h>

namespace {

// The arguments run from year to second, while SetDate wants month, day, year, so the order is
// swapped here.
DateTime MomentOf(int year, int month, int day, int hour, int minute, int second)
{
    DateTime value;
    value.SetDate(month, day, year);
    value.SetTime(hour, minute, second);
    return value;
}

struct MaskCase {
    const char* mask;
    const char* text;
};

// Thursday 2026-12-17 09:05:07.
const MaskCase kMasksOfOneMorning[] = {
    {"d-M-yy h:ii:ssap", "17-Dec-2026 9:05:07a"},  // the installation log
    {"m/d/y h:ii:ssap", "12/17/26 9:05:07a"},      // the uninstall record
    {"", "12/17/26 9:05:07a"},
    {nullptr, "12/17/26 9:05:07a"},
    {"HH:ii:ss", "09:05:07"},
    {"m/d/yy", "12/17/2026"},
    {"m/d/yy HH:ii:ss", "12/17/2026 09:05:07"},
    {"yyyy", "20262026"},
    {"y", "26"},
    {"m mm", "12 12"},
    {"M MM", "Dec December"},
    {"d dd", "17 17"},
    {"D", "17th"},
    {"DD", "Seventeenth"},
    {"w ww", "5 05"},
    {"W, WW", "Thu, Thursday"},
    {"h hh H HH", "9 09 9 09"},
    {"i ii s ss", "5 05 7 07"},
    {"ap AP", "a a.m."},
    {"Y", "Twenty Six"},
    {"YY", "Twenty Twenty Six"},
    {"a A p P aP Ap", "a A p P aP Ap"},
    {"[x] @ 1", "[x] @ 1"},
};

// Day, hour, minute and second are chosen to show padding: "h" gives 9 and "hh" gives 09. An empty
// or null mask must act like "m/d/y h:ii:ssap".
TEST(DateTimeFormat, MasksOfOneMorning)
{
    const DateTime value = MomentOf(2026, 12, 17, 9, 5, 7);
    for (const MaskCase& c : kMasksOfOneMorning) {
        SCOPED_TRACE(c.mask == nullptr ? "(null)" : c.mask);
        EXPECT_STREQ(value.Format(c.mask).Data(), c.text);
    }
}

// Hours 0 and 12 both print as 12 under "h", so only the marker tells midnight from noon. "HH"
// keeps the 24-hour value: 13:05 gives "1:05 p p.m. 13".
TEST(DateTimeFormat, TwelveHourClockAndNoonMarkers)
{
    const struct {
        int hour, minute;
        const char* text;
    } cases[] = {
        {0, 30, "12:30 a a.m. 00"}, {11, 59, "11:59 a a.m. 11"}, {12, 0, "12:00 p p.m. 12"},
        {13, 5, "1:05 p p.m. 13"},  {23, 59, "11:59 p p.m. 23"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(MomentOf(2026, 12, 17, c.hour, c.minute, 0).Format("h:ii ap AP HH").Data(), c.text);
    }
}

// "Y" spells only the last two digits, "YY" the whole year. A zero in the tens is read "Oh" in
// 1905, but 2005 becomes "Two Thousand Five".
TEST(DateTimeFormat, YearsInWords)
{
    const struct {
        int year;
        const char* text;
    } cases[] = {
        {1984, "Eighty Four / Nineteen Eighty Four"},
        {1905, "Oh Five / Nineteen Oh Five"},
        {2005, "Oh Five / Two Thousand Five"},
        {2010, "Ten / Twenty Ten"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(MomentOf(c.year, 6, 1, 0, 0, 0).Format("Y / YY").Data(), c.text);
}

// 11, 12 and 13 take "th" although they end in 1, 2 and 3; 21, 22 and 31 follow their last digit
// again.
TEST(DateTimeFormat, DaysAsOrdinals)
{
    const struct {
        int day;
        const char* text;
    } cases[] = {
        {1, "1st First"},       {2, "2nd Second"},         {3, "3rd Third"},
        {11, "11th Eleventh"},  {12, "12th Twelfth"},      {13, "13th Thirteenth"},
        {20, "20th Twentieth"}, {21, "21st Twenty First"}, {22, "22nd Twenty Second"},
        {30, "30th Thirtieth"}, {31, "31st Thirty First"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(MomentOf(2026, 12, c.day, 0, 0, 0).Format("D DD").Data(), c.text);
}

// Format does not refuse an invalid date. Numbers print as stored, even month 13, while a month or
// weekday name that cannot be found becomes empty text. The bar in the first mask makes the
// trailing blanks visible.
TEST(DateTimeFormat, InvalidValuesFormatWhatTheFieldsHold)
{
    const DateTime empty;
    EXPECT_STREQ(empty.Format("m/d M W|").Data(), "0/0  |");
    DateTime badMonth;
    badMonth.SetDate(13, 40, 2026);
    EXPECT_STREQ(badMonth.Format("m/d/yy MM").Data(), "13/40/2026 ");
}

}  // namespace
