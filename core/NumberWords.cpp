/*
 * Spells numbers in English by appending words to one output string. NumberWords writes the sign,
 * clamps the magnitude and hands it to one helper per style; these helpers and OrdinalWords rely
 * on AppendCardinal for whole parts. The helpers take a magnitude without a sign, so the sign has
 * to be dealt with first. OrdinalSuffix works apart from the rest and keeps the digits.
 */
#include "core/NumberWords.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

const char* const kUnits[20] = {"Zero",    "One",     "Two",       "Three",    "Four",
                                "Five",    "Six",     "Seven",     "Eight",    "Nine",
                                "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const char* const kTens[10] = {"",      "",      "Twenty",  "Thirty", "Forty",
                               "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
const char* const kUnitOrdinals[10] = {"",      "First", "Second",  "Third",  "Fourth",
                                       "Fifth", "Sixth", "Seventh", "Eighth", "Ninth"};
const char* const kTensOrdinals[10] = {"",         "Tenth",    "Twentieth",  "Thirtieth", "Fortieth",
                                       "Fiftieth", "Sixtieth", "Seventieth", "Eightieth", "Ninetieth"};
const char* const kEighths[7] = {"One Eighth",   "One Fourth",    "Three Eighths", "One Half",
                                 "Five Eighths", "Three Fourths", "Seven Eighths"};

constexpr double kFractionTolerance = 0.00001;
// Larger magnitudes saturate here rather than overflow the whole part.
constexpr double kLargestWhole = 9.2e18;

struct Scale {
    std::uint64_t value;
    const char* word;
};
// Largest first, since AppendCardinal walks the table once and passes each remainder on to the
// smaller scales.
const Scale kScales[3] = {{1000000, " Million"}, {1000, " Thousand"}, {100, " Hundred"}};

// Splits off millions, thousands and hundreds in turn, spelling each count by recursion: 21300
// gives 21 and a rest of 300, so Twenty One Thousand Three Hundred. Recursion also covers counts
// above the largest scale: 2000000000 is Two Thousand Million.
void AppendCardinal(String& out, std::uint64_t n)
{
    for (const Scale& scale : kScales) {
        if (n < scale.value)
            continue;
        AppendCardinal(out, n / scale.value);
        out.Append(scale.word);
        n %= scale.value;
        // Stopping here keeps a trailing space and a stray Zero off round numbers; only an initial
        // 0 reaches the word Zero.
        if (n == 0)
            return;
        out.AppendChar(' ');
    }
    if (n < 20) {
        out.Append(kUnits[n]);
        return;
    }
    out.Append(kTens[n / 10]);
    if (n % 10 != 0) {
        out.AppendChar(' ');
        out.Append(kUnits[n % 10]);
    }
}

// Years are read in pairs of digits: 1984 is Nineteen Eighty Four, 1905
// Nineteen Oh Five, 1900 Nineteen Hundred. Years whose last three digits are
// below 10 (2005) and years outside 101-9999 read as plain numbers.
void AppendYear(String& out, std::uint64_t year)
{
    // 2009 reads as a plain number because 2009 % 1000 is 9, while 2010 gives 10 and becomes
    // Twenty Ten.
    if (year <= 100 || year >= 10000 || year % 1000 < 10) {
        AppendCardinal(out, year);
        return;
    }
    AppendCardinal(out, year / 100);
    const std::uint64_t rest = year % 100;
    if (rest == 0) {
        out.Append(" Hundred");
        return;
    }
    out.Append(rest < 10 ? " Oh " : " ");
    AppendCardinal(out, rest);
}

// Rounds to whole cents before splitting, so a carry reaches the whole part: 4.999 becomes 500
// cents and reads Five and No/100.
void AppendCheque(String& out, double magnitude)
{
    const std::uint64_t cents = static_cast<std::uint64_t>(std::llround(magnitude * 100));
    AppendCardinal(out, cents / 100);
    if (cents % 100 == 0)
        out.Append(" and No/100");
    else
        out.AppendFormat(" and %d/100", static_cast<int>(cents % 100));
}

void AppendEighths(String& out, double magnitude)
{
    std::uint64_t whole = static_cast<std::uint64_t>(magnitude);
    const double fraction = magnitude - static_cast<double>(whole);
    for (int eighth = 1; eighth <= 7; ++eighth) {
        if (std::fabs(fraction - eighth / 8.0) < kFractionTolerance) {
            AppendCardinal(out, whole);
            out.Append(" and ");
            out.Append(kEighths[eighth - 1]);
            return;
        }
    }
    std::int64_t thousandths = std::llround(fraction * 1000);
    // Rounding can fill the fraction: 2.9996 gives 1000 thousandths, which must carry to Three
    // rather than print as 1000/1000.
    if (thousandths == 1000) {
        whole += 1;
        thousandths = 0;
    }
    AppendCardinal(out, whole);
    if (thousandths != 0)
        out.AppendFormat(" and %d/1000", static_cast<int>(thousandths));
}

// The fraction is read from the number printed with three decimals, so that
// the whole part and the digits agree on rounding.
void AppendDecimal(String& out, double magnitude)
{
    const String printed = String::Formatted("%.3f", magnitude);
    const int point = printed.FindChar('.');
    AppendCardinal(out, std::strtoull(printed.Data(), nullptr, 10));
    if (point < 0)
        return;
    String digits = printed.Mid(point + 1);
    // 2.250 leaves 25, read digit by digit as Point Two Five; 3.000 leaves nothing and ends
    // without Point.
    digits.TrimRight("0");
    if (digits.IsEmpty())
        return;
    out.Append(" Point");
    for (int i = 0; i < digits.Length(); ++i) {
        out.AppendChar(' ');
        out.Append(kUnits[digits.At(i) - '0']);
    }
}

}  // namespace

// NaN reads as zero and infinity is clamped to kLargestWhole, because converting either to an
// integer is undefined.
String NumberWords(double x, NumberStyle style)
{
    String out;
    if (std::isnan(x))
        x = 0;
    if (x < 0)
        out.Append("Negative ");
    const double magnitude = std::fmin(std::fabs(x), kLargestWhole);
    switch (style) {
    case NumberStyle::Plain:
        AppendCardinal(out, static_cast<std::uint64_t>(magnitude));
        break;
    case NumberStyle::Year:
        AppendYear(out, static_cast<std::uint64_t>(magnitude));
        break;
    case NumberStyle::Cheque:
        AppendCheque(out, magnitude);
        break;
    case NumberStyle::Eighths:
        AppendEighths(out, magnitude);
        break;
    case NumberStyle::Decimal:
        AppendDecimal(out, magnitude);
        break;
    }
    return out;
}

// Only the last word turns ordinal; what precedes it is spelled as a cardinal. 121 splits into 120
// and 1 for One Hundred Twenty First. The value is widened before llabs, since the lowest int has
// no positive int counterpart.
String OrdinalWords(int n)
{
    String out;
    if (n < 0)
        out.Append("Negative ");
    const std::uint64_t value = static_cast<std::uint64_t>(std::llabs(static_cast<long long>(n)));
    const std::uint64_t lastTwo = value % 100;
    const std::uint64_t lastDigit = value % 10;
    if (lastTwo == 12) {
        // "Twelveth" is not a word: the part before the 12 and then "Twelfth".
        if (value > 12) {
            AppendCardinal(out, value - 12);
            out.AppendChar(' ');
        }
        out.Append("Twelfth");
    } else if (lastTwo == 0 || (lastTwo >= 10 && lastTwo <= 19)) {
        // Here adding th to the cardinal is enough: 115 is One Hundred Fifteenth, 100 One
        // Hundredth, 0 Zeroth.
        AppendCardinal(out, value);
        out.Append("th");
    } else if (lastDigit == 0) {
        if (value > lastTwo) {
            AppendCardinal(out, value - lastTwo);
            out.AppendChar(' ');
        }
        out.Append(kTensOrdinals[lastTwo / 10]);
    } else {
        if (value >= 10) {
            AppendCardinal(out, value - lastDigit);
            out.AppendChar(' ');
        }
        out.Append(kUnitOrdinals[lastDigit]);
    }
    return out;
}

String OrdinalSuffix(int n)
{
    const long long magnitude = std::llabs(static_cast<long long>(n));
    const long long lastTwo = magnitude % 100;
    const char* suffix = "th";
    // 11, 12 and 13 keep th whatever their last digit, and so do 111 and 212, while 121 takes st.
    if (lastTwo < 11 || lastTwo > 13) {
        switch (magnitude % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return String::Formatted("%d%s", n, suffix);
}
