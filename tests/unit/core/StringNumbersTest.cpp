/*
 * Pins down how String converts between text and numbers, sizes, raw bytes, truth values and hash
 * words. Formatting goes through static functions that return a new String, while the Parse
 * functions read at a position they move forward, and HexToBytes rewrites the string it is called
 * on. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/String.h"

TEST(StringNumbers, FromSizeTable)
{
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    // The unit is chosen from the byte count before rounding. 1048575 is still below 1 MB, so it
    // is divided by 1024 and its 1023.999 rounds up to "1024.00 KB".
    const Case cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {-5, "-5 bytes"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048575, "1024.00 KB"},
        {1048576, "1.00 MB"},
        {1073741823, "1024.00 MB"},
        {1073741824, "1.00 GB"},
        {(std::int64_t(1) << 40) - 1, "1024.00 GB"},
        {std::int64_t(1) << 40, "1.00 TB"},
        {std::int64_t(5) << 40, "5.00 TB"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(String::FromSize(c.bytes).Data(), c.text) << c.bytes;
}

TEST(StringNumbers, FromNumbers)
{
    EXPECT_STREQ(String::FromInt(-2147483647 - 1).Data(), "-2147483648");
    EXPECT_STREQ(String::FromUInt64(18446744073709551615ull).Data(), "18446744073709551615");
    EXPECT_STREQ(String::FromInt64(-9000000000LL).Data(), "-9000000000");
    EXPECT_TRUE(String::FromIntW(-42).EqualsW(L"-42"));
    EXPECT_STREQ(String::FromDouble(3.14159, 2).Data(), "3.14");
    // A precision of -1 keeps only the digits needed: no trailing zeros, no bare point and no
    // exponent.
    EXPECT_STREQ(String::FromDouble(2.5, -1).Data(), "2.5");
    EXPECT_STREQ(String::FromDouble(3.0, -1).Data(), "3");
    EXPECT_STREQ(String::FromDouble(0.000001, -1).Data(), "0.000001");
    // A value that rounds to zero loses its minus sign.
    EXPECT_STREQ(String::FromDouble(-0.0, 2).Data(), "0.00");
    EXPECT_STREQ(String::FromDouble(-0.001, 1).Data(), "0.0");
    EXPECT_STREQ(String::FromDouble(-1.5, 1).Data(), "-1.5");
}

TEST(StringNumbers, Parsers)
{
    const String s("x-123+45 ff 99");
    // Each call leaves pos on the first character it did not use: from 1 to the plus sign at 5,
    // which then serves as the sign of 45.
    int pos = 1;
    EXPECT_EQ(s.ParseInt(pos), -123);
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(s.ParseInt(pos), 45);
    EXPECT_EQ(pos, 8);
    EXPECT_EQ(s.ParseInt(pos), 0);  // a blank: no digit
    EXPECT_EQ(pos, 8);
    pos = 100;
    EXPECT_EQ(s.ParseInt(pos), static_cast<int>(0x80000000u));
    pos = 9;
    EXPECT_EQ(s.ParseHex(pos), 0xFFu);
    EXPECT_EQ(pos, 11);
    pos = -1;
    EXPECT_EQ(s.ParseHex(pos), 0x80000000u);
    const String big("18446744073709551615");
    pos = 0;
    EXPECT_EQ(big.ParseUInt64(pos), 18446744073709551615ull);
    // 20 is the length of the text, so the end itself already counts as out of range.
    pos = 20;
    EXPECT_EQ(big.ParseUInt64(pos), ~std::uint64_t(0));
    // ToInt searches forward for a number, whereas ParseInt gives 0 when none begins at pos.
    EXPECT_EQ(String("size: -42 KB").ToInt(), -42);
    EXPECT_EQ(String("v 12 34").ToInt(3), 2);
    EXPECT_EQ(String("none").ToInt(), 0);
    EXPECT_EQ(String("= 9000000000").ToInt64(), 9000000000LL);
    EXPECT_DOUBLE_EQ(String("ratio .25").ToDouble(), 0.25);
}

TEST(StringNumbers, HexToBytes)
{
    // The first resulting byte is zero, so the length has to come from the count and not from a
    // terminator.
    String s("00ff7Fa0");
    EXPECT_EQ(s.HexToBytes(), 4);
    EXPECT_EQ(s.Length(), 4);
    EXPECT_EQ(static_cast<unsigned char>(s.At(1)), 0xFF);
    EXPECT_EQ(s.At(2), 0x7F);
    String odd("abc");
    EXPECT_EQ(odd.HexToBytes(), -1);
    String bad("zz");
    EXPECT_EQ(bad.HexToBytes(), -2);
    EXPECT_STREQ(bad.Data(), "zz");
}

TEST(StringNumbers, ParseBool)
{
    const char* const falses[] = {"", "  ", " No ", "0", "n", "NO", "f", "False", "\tfalse\r\n"};
    for (const char* text : falses)
        EXPECT_FALSE(String::ParseBool(text)) << text;
    // Only a complete false word counts, so "nope" and "00" are true.
    const char* const trues[] = {"yes", "1", "true", "y", "on", "nope", "00"};
    for (const char* text : trues)
        EXPECT_TRUE(String::ParseBool(text)) << text;
}

TEST(StringNumbers, Hash)
{
    const std::uint32_t seed = 0x79E2BC9Du;
    EXPECT_EQ(String().Hash(), seed);
    EXPECT_EQ(String("").Hash(), seed);
    // Four bytes are added as one little-endian word, then the length; "ab" below fills no word
    // and is added byte by byte.
    EXPECT_EQ(String("abcd").Hash(), seed + 0x64636261u + 4);
    // Trailing bytes count as signed bytes.
    EXPECT_EQ(String("abcd\xFF").Hash(), seed + 0x64636261u - 1 + 5);
    EXPECT_EQ(String("ab").Hash(), seed + 'a' + 'b' + 2);
}
