#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/String.h"

TEST(StringFormat, NarrowConversions)
{
    const std::size_t size = 4000000000u;
    const std::size_t small = 0xABCDu;
    EXPECT_STREQ(String::Formatted("%I64d", static_cast<std::int64_t>(-12345678901LL)).Data(),
                 "-12345678901");
    EXPECT_STREQ(String::Formatted("%zu", size).Data(), "4000000000");
    EXPECT_STREQ(String::Formatted("%08zX", small).Data(), "0000ABCD");
    EXPECT_STREQ(String::Formatted("%s=%d/%u", "n", -5, 4000000000u).Data(), "n=-5/4000000000");
    EXPECT_STREQ(String::Formatted("%x %X %02X %08X", 255, 255, 7, 0xBEEFu).Data(), "ff FF 07 0000BEEF");
    EXPECT_STREQ(String::Formatted("%c%c", 'o', 'k').Data(), "ok");
    EXPECT_STREQ(String::Formatted("%.2f %.0f %.3f", 3.14159, 2.5, -0.5).Data(), "3.14 2 -0.500");
}

TEST(StringFormat, WideConversions)
{
    String s;
    s.FormatW(L"%s|%c|%d|%zu|%08zX|%I64d|%hs", L"wide", L'W', -7, static_cast<std::size_t>(42),
              static_cast<std::size_t>(0x1F), static_cast<std::int64_t>(1) << 40, "narrow");
    EXPECT_TRUE(s.EqualsW(L"wide|W|-7|42|0000001F|1099511627776|narrow"));
    s.AppendFormatW(L"%%%ws", L"!");
    EXPECT_TRUE(s.EqualsW(L"wide|W|-7|42|0000001F|1099511627776|narrow%!"));
}

TEST(StringFormat, NarrowAndWideRenderNumbersAlike)
{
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
    EXPECT_EQ(s.AppendFormat("+%s", "x"), 4);
    EXPECT_STREQ(s.Data(), "12+x");
    s.Format("%s", s.Data());  // an argument from the string itself
    EXPECT_STREQ(s.Data(), "12+x");
    s.Format("%s", "");
    EXPECT_EQ(s.Bytes(), nullptr);
}

TEST(StringFormat, OutputIsCutAt65535Characters)
{
    const std::string longText(70000, 'x');
    String s;
    EXPECT_EQ(s.Format("%s", longText.c_str()), 65535);
    const std::wstring longWide(70000, L'y');
    EXPECT_EQ(s.FormatW(L"%s", longWide.c_str()), 65535);
    EXPECT_EQ(s.AtW(65534), L'y');
}
