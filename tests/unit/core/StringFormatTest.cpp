/*
 * Checks the printf-style rendering behind the Format methods of String, first against literal
 * results and then against the MinGW C library. The String tests cover narrow and wide formats,
 * arguments of the other width, the length limit and arguments taken from the target itself. The
 * AgreesWithTheCLibrary fixture sends one format and its arguments through FormatText and the
 * library and compares the two texts, so its cases need no expected strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/FormatText.h"
#include "core/String.h"

TEST(StringFormat, NarrowConversions)
{
    // Does not fit a signed 32-bit integer, so treating it as signed would print a negative
    // number.
    const std::size_t size = 4000000000u;
    const std::size_t small = 0xABCDu;
    EXPECT_STREQ(String::Formatted("%I64d", static_cast<std::int64_t>(-12345678901LL)).Data(),
                 "-12345678901");
    EXPECT_STREQ(String::Formatted("%zu", size).Data(), "4000000000");
    EXPECT_STREQ(String::Formatted("%08zX", small).Data(), "0000ABCD");
    EXPECT_STREQ(String::Formatted("%s=%d/%u", "n", -5, 4000000000u).Data(), "n=-5/4000000000");
    EXPECT_STREQ(String::Formatted("%x %X %02X %08X", 255, 255, 7, 0xBEEFu).Data(), "ff FF 07 0000BEEF");
    EXPECT_STREQ(String::Formatted("%c%c", 'o', 'k').Data(), "ok");
    // 2.5 is exactly halfway and rounds to the even digit, giving 2 and not 3.
    EXPECT_STREQ(String::Formatted("%.2f %.0f %.3f", 3.14159, 2.5, -0.5).Data(), "3.14 2 -0.500");
}

TEST(StringFormat, WideConversions)
{
    String s;
    // In a wide format %s and %c take wide arguments, and %hs takes a narrow one. The shift by 40
    // gives 1099511627776, which needs the 64-bit conversion.
    s.FormatW(L"%s|%c|%d|%zu|%08zX|%I64d|%hs", L"wide", L'W', -7, static_cast<std::size_t>(42),
              static_cast<std::size_t>(0x1F), static_cast<std::int64_t>(1) << 40, "narrow");
    EXPECT_TRUE(s.EqualsW(L"wide|W|-7|42|0000001F|1099511627776|narrow"));
    s.AppendFormatW(L"%%%ws", L"!");
    EXPECT_TRUE(s.EqualsW(L"wide|W|-7|42|0000001F|1099511627776|narrow%!"));
}

TEST(StringFormat, TextsOfTheOtherWidth)
{
    String wide;
    // %S takes text of the opposite width, narrow here and wide in the narrow call below. For
    // %-4.2s the precision cuts "xyz" to "xy" before the width pads it to four. A null text prints
    // as (null).
    wide.FormatW(L"[%5s][%-4.2s][%hs][%S][%5c][%hc][%s]", L"ab", L"xyz", "caf\xE9", "n", L'Q', 'r',
                 static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(wide.EqualsW(L"[   ab][xy  ][caf\u00E9][n][    Q][r][(null)]"));
    // Narrow output keeps a wide unit's byte only when it has no other.
    EXPECT_STREQ(String::Formatted("%ls|%lc|%S|%4.1ws", L"a\u00E9\u263A", L'\u263A', L"S", L"wx").Data(),
                 "a\xE9?|?|S|   w");
}

TEST(StringFormat, NarrowAndWideRenderNumbersAlike)
{
    // Mixes exact ties such as 0.25 and 2.5 with values such as 0.35 and 1.005 that a double
    // cannot hold exactly; differences in rounding would show up here.
    const double values[] = {0.25, 0.35, 2.5, 1.005, -0.125, 1e10 / 3};
    for (double value : values) {
        String narrow;
        narrow.Format("%.1f|%.2f|%f", value, value, value);
        String wide;
        wide.FormatW(L"%.1f|%.2f|%f", value, value, value);
        String widened;
        widened.WidenLatin1(narrow.Data());
        EXPECT_TRUE(wide.Equals(widened)) << narrow.Data();
    }
}

TEST(StringFormat, AppendAndReplace)
{
    String s("old");
    EXPECT_EQ(s.Format("%d", 12), 2);
    EXPECT_STREQ(s.Data(), "12");
    // Returns the length of the whole string, 4, not the 2 characters added.
    EXPECT_EQ(s.AppendFormat("+%s", "x"), 4);
    EXPECT_STREQ(s.Data(), "12+x");
    // The argument points into the block being replaced, so the output has to be rendered before
    // the old text goes.
    s.Format("%s", s.Data());  // an argument from the string itself
    EXPECT_STREQ(s.Data(), "12+x");
    // Empty output leaves the string without a block.
    s.Format("%s", "");
    EXPECT_EQ(s.Bytes(), nullptr);
}

TEST(StringFormat, OutputIsCutAt65535Characters)
{
    const std::string longText(70000, 'x');
    String s;
    // The result is the length that was kept, not the 70000 the full text would need. The wide
    // limit counts units, so index 65534 is the last one.
    EXPECT_EQ(s.Format("%s", longText.c_str()), 65535);
    const std::wstring longWide(70000, L'y');
    EXPECT_EQ(s.FormatW(L"%s", longWide.c_str()), 65535);
    EXPECT_EQ(s.AtW(65534), L'y');
}

// The renderer against the C library's printf, the one it stands in for.
class AgreesWithTheCLibrary : public testing::Test {
protected:
    // The arguments reach both functions through variable argument lists, so their types must
    // match the format exactly; a mismatch is undefined behaviour, not a failed comparison.
    template <class... Args>
    void Expect(const char* format, Args... args)
    {
        // Both buffers have the same size and must hold the longest output of the tests, or the
        // comparison would cover just the part that fits.
        char ours[2048];
        char library[2048];
        FormatText(ours, sizeof ours, format, args...);
        __mingw_snprintf(library, sizeof library, format, args...);
        EXPECT_STREQ(ours, library) << format;
    }
};

TEST_F(AgreesWithTheCLibrary, Integers)
{
    // Includes flags that interact, such as precision against zero padding, and zero with
    // precision 0, which prints no digits for %.0d but one for %#.0o.
    const char* const formats[] = {"%d",   "%-8d|", "%+d",   "% d",   "%08d",    "%.3d", "%8.3d", "%-+6d|",
                                   "%.0d", "%i",    "%u",    "%5u",   "%x",      "%X",   "%#x",   "%#X",
                                   "%#o",  "%o",    "%#.0o", "%08X",  "%-#10x|", "%hhd", "%hd",   "%hu",
                                   "%ld",  "%lu",   "%*d",   "%-*d|", "%.*d"};
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    const int values[] = {0, 1, -1, 7, -42, 255, 4096, 65535, 2147483647, -2147483647 - 1};
    for (const char* format : formats)
        for (int value : values) {
            // A star takes its width or precision from an int argument placed before the value,
            // here 6.
            if (std::string(format).find('*') != std::string::npos)
                Expect(format, 6, value);
            else
                Expect(format, value);
        }
    const long long wide[] = {0, -1, 12345678901LL, -9000000000LL, 9223372036854775807LL};
    for (long long value : wide) {
        Expect("%lld|%llu|%I64d|%I64X|%jd|%+20lld|%-20llx|", value, value, value, value, value, value, value);
    }
    const std::size_t sizes[] = {0, 42, 4000000000u};
    for (std::size_t value : sizes)
        Expect("%zu|%zX|%08zX|%Iu|%zd", value, value, value, value, value);
}

TEST_F(AgreesWithTheCLibrary, TextsAndCharacters)
{
    const char* const texts[] = {"", "a", "hello", "caf\xE9"};
    for (const char* text : texts)
        Expect("[%s][%8s][%-8s][%.2s][%8.3s][%-*s][%.*s]", text, text, text, text, text, 4, text, 1, text);
    Expect("%c|%3c|%-3c|%hc|%%|%5%|", 'x', 'y', 'z', 'w');
    Expect("%s", static_cast<const char*>(nullptr));
}

TEST_F(AgreesWithTheCLibrary, FixedPointNumbers)
{
    // Holds signed zeros, exact ties such as 0.5 and 0.125, near ties such as 2.675, and the ends
    // of the double range. 9.5 with %.0f carries into a new digit and gives 10.
    const double values[] = {0.0,      -0.0,
                             0.5,      1.5,
                             2.5,      0.125,
                             0.375,    1.005,
                             -0.125,   3.14159,
                             1e10 / 3, 1e-7,
                             123456.5, 0.1,
                             2.675,    1e22,
                             1e300,    1.7976931348623157e308,
                             4.9e-324, 2.2250738585072014e-308,
                             9.5,      99.995,
                             -1e-300};
    const char* const formats[] = {"%f",    "%.0f", "%.1f",  "%.2f",    "%.3f",     "%.6f", "%.17f", "%.30f",
                                   "%#.0f", "%+f",  "% .2f", "%012.3f", "%-12.2f|", "%12f", "%F",    "%.*f"};
    for (double value : values)
        for (const char* format : formats) {
            if (std::string(format) == "%.*f")
                Expect(format, 4, value);
            else
                Expect(format, value);
        }
    const double nan = std::nan(""), negativeNan = -std::nan("");
    Expect("%f|%F|%5f|%-5f|%+f|%05f", 1.0 / 0.0, -1.0 / 0.0, nan, 1.0 / 0.0, 1.0 / 0.0, -1.0 / 0.0);
    // The sign of a NaN is part of the comparison, together with the flags that affect signs.
    Expect("%f|%F|%+f|% f|%6.2f", nan, negativeNan, nan, negativeNan, negativeNan);
    // The smallest double has 1074 decimals. With 1100 requested, the remainder must be zeros, and
    // the 1102 characters still fit the buffer.
    Expect("%.1100f", 4.9e-324);
    Expect("%.40f|%.20f", 1e308, 0.3);
}

TEST_F(AgreesWithTheCLibrary, FixedPointNumbersOfManyMagnitudes)
{
    // A fixed start makes the sequence the same on each run, so a failure can be reproduced.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 3000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        double value;
        std::uint64_t bits = state;
        // Reinterpreting 64 pseudo-random bits spreads the values over the whole exponent range;
        // memcpy does so without breaking the aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        // NaNs, infinities and very large or small values are replaced. Shifting by 11 leaves 53
        // bits, which a double holds exactly, and dividing by 4096 stays exact and adds up to
        // twelve binary places.
        if (!std::isfinite(value) || std::fabs(value) > 1e40 || std::fabs(value) < 1e-40)
            value = static_cast<double>(static_cast<std::int64_t>(state >> 11)) / 4096.0;
        Expect("%.0f|%.2f|%.9f|%.25f", value, value, value, value);
    }
}
