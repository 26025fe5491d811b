/*
 * Compares numbers with the English text expected for them, in five styles of cardinal words, in
 * ordinal words and in digits with an ordinal suffix. The cardinal tests hand a table and a style
 * to one shared checker, while the two ordinal tests loop over tables of their own. The tables put
 * the irregular numbers next to regular ones, so a change to one rule shows up in its neighbours.
 */
#include "core/NumberWords.h"

#include <cstddef>

#include <gtest/gtest.h>

namespace {

struct WordsCase {
    double number;
    const char* words;
};

// N is deduced from the array, so a new row is checked without a count to update. The trace adds
// the number to a failure message, which would otherwise show only the two texts.
template <std::size_t N>
void ExpectWords(const WordsCase (&cases)[N], NumberStyle style)
{
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_STREQ(NumberWords(c.number, style).Data(), c.words);
    }
}

TEST(NumberWords, Plain)
{
    // Millions are the largest unit, so 2000000000 is read as 2000 of them. A fraction is cut off,
    // not rounded: 7.9 gives "Seven".
    const WordsCase cases[] = {
        {0, "Zero"},
        {7, "Seven"},
        {13, "Thirteen"},
        {20, "Twenty"},
        {21, "Twenty One"},
        {99, "Ninety Nine"},
        {100, "One Hundred"},
        {105, "One Hundred Five"},
        {1000, "One Thousand"},
        {2005, "Two Thousand Five"},
        {2026, "Two Thousand Twenty Six"},
        {12345, "Twelve Thousand Three Hundred Forty Five"},
        {1000000, "One Million"},
        {3004010, "Three Million Four Thousand Ten"},
        {2000000000, "Two Thousand Million"},
        {-42, "Negative Forty Two"},
        {7.9, "Seven"},
    };
    ExpectWords(cases, NumberStyle::Plain);
}

TEST(NumberWords, YearStyle)
{
    // A year is read as hundreds and rest: 1984 is 19 and 84, 1905 puts "Oh" before the 5, and
    // 1900 has no rest and ends in "Hundred". Years such as 2005 keep the plain reading, but 2010
    // splits into 20 and 10.
    const WordsCase cases[] = {
        {2026, "Twenty Twenty Six"}, {1984, "Nineteen Eighty Four"},
        {1905, "Nineteen Oh Five"},  {2010, "Twenty Ten"},
        {1100, "Eleven Hundred"},    {1900, "Nineteen Hundred"},
        {101, "One Oh One"},         {2005, "Two Thousand Five"},
        {2000, "Two Thousand"},      {1000, "One Thousand"},
        {100, "One Hundred"},        {99, "Ninety Nine"},
        {10000, "Ten Thousand"},     {-1984, "Negative Nineteen Eighty Four"},
    };
    ExpectWords(cases, NumberStyle::Year);
}

TEST(NumberWords, ChequeStyle)
{
    // The amount is rounded to whole cents before it is split, so 0.999 becomes 1.00 and reads
    // "One and No/100". Cents have no leading zero: 0.05 gives 5/100.
    const WordsCase cases[] = {
        {12.34, "Twelve and 34/100"}, {12, "Twelve and No/100"},           {0.05, "Zero and 5/100"},
        {0.999, "One and No/100"},    {-3.5, "Negative Three and 50/100"},
    };
    ExpectWords(cases, NumberStyle::Cheque);
}

TEST(NumberWords, EighthsStyle)
{
    // Eighths are reduced, so 2.25, with two eighths, says "One Fourth". A tiny deviation is
    // tolerated, as in 3.875004; a fraction that is no eighth is given in thousandths, as 1.3 is,
    // and 4.9999 carries into the whole number.
    const WordsCase cases[] = {
        {1.125, "One and One Eighth"},
        {2.25, "Two and One Fourth"},
        {2.375, "Two and Three Eighths"},
        {2.5, "Two and One Half"},
        {2.625, "Two and Five Eighths"},
        {2.75, "Two and Three Fourths"},
        {3.875, "Three and Seven Eighths"},
        {3.875004, "Three and Seven Eighths"},
        {1.3, "One and 300/1000"},
        {4, "Four"},
        {4.9999, "Five"},
    };
    ExpectWords(cases, NumberStyle::Eighths);
}

TEST(NumberWords, DecimalStyle)
{
    // Decimals are read digit by digit, so 10.05 keeps its "Zero". Rounding can carry: 2.9999
    // becomes 3 and loses the point altogether.
    const WordsCase cases[] = {
        {3.25, "Three Point Two Five"},
        {0.125, "Zero Point One Two Five"},
        {10.05, "Ten Point Zero Five"},
        {7, "Seven"},
        {2.9999, "Three"},
        {-1.5, "Negative One Point Five"},
    };
    ExpectWords(cases, NumberStyle::Decimal);
}

TEST(OrdinalWords, DaysAndBeyond)
{
    // Only the last word takes the ordinal form: 101 ends in "First" after an unchanged "One
    // Hundred", and 20 turns "Twenty" into "Twentieth".
    const struct {
        int n;
        const char* words;
    } cases[] = {
        {1, "First"},
        {2, "Second"},
        {3, "Third"},
        {4, "Fourth"},
        {5, "Fifth"},
        {8, "Eighth"},
        {9, "Ninth"},
        {10, "Tenth"},
        {11, "Eleventh"},
        {12, "Twelfth"},
        {13, "Thirteenth"},
        {15, "Fifteenth"},
        {19, "Nineteenth"},
        {20, "Twentieth"},
        {21, "Twenty First"},
        {29, "Twenty Ninth"},
        {30, "Thirtieth"},
        {31, "Thirty First"},
        {90, "Ninetieth"},
        {100, "One Hundredth"},
        {101, "One Hundred First"},
        {111, "One Hundred Eleventh"},
        {112, "One Hundred Twelfth"},
        {120, "One Hundred Twentieth"},
        {1000, "One Thousandth"},
        {0, "Zeroth"},
        {-3, "Negative Third"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(OrdinalWords(c.n).Data(), c.words) << c.n;
}

TEST(OrdinalSuffix, LastDigitsDecide)
{
    // 11, 12 and 13 take "th" despite their last digit, and so do 111 and 112, so the last two
    // digits have to be looked at; 21 and 101 follow the last digit.
    const struct {
        int n;
        const char* text;
    } cases[] = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},   {4, "4th"},   {10, "10th"},
        {11, "11th"},   {12, "12th"},   {13, "13th"}, {17, "17th"}, {20, "20th"},
        {21, "21st"},   {22, "22nd"},   {23, "23rd"}, {31, "31st"}, {101, "101st"},
        {111, "111th"}, {112, "112th"}, {0, "0th"},   {-1, "-1st"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(OrdinalSuffix(c.n).Data(), c.text) << c.n;
}

}  // namespace
