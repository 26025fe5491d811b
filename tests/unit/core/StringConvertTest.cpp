/*
 * Exercises conversion between narrow bytes and UTF-16 in String, including conversions whose
 * source is the target itself. It also covers the marked narrow form, byte order detection, case
 * mapping and line break normalisation, whose in-place edits return how many characters or breaks
 * changed.
 */
#include <gtest/gtest.h>

#include "core/String.h"

TEST(StringConvert, MultiToWideCodePages)
{
    String wide;
    // The literal is split because a hex escape takes in every hex digit that follows: the e after
    // \x9F would otherwise join it.
    EXPECT_TRUE(String::MultiToWide("Gr\xC3\xBC\xC3\x9F"
                                    "e",
                                    kWholeText, wide, 65001));
    EXPECT_TRUE(wide.EqualsW(L"Gr\u00fc\u00dfe"));
    EXPECT_TRUE(String::MultiToWide("\xE9t\xE9", 3, wide, 1252));
    EXPECT_TRUE(wide.EqualsW(L"\u00e9t\u00e9"));
    // The length is given because the text contains zero bytes. Code page 1200 reads the low byte
    // first, 1201 the high byte first.
    EXPECT_TRUE(String::MultiToWide("a\0b\0", 4, wide, 1200));
    EXPECT_TRUE(wide.EqualsW(L"ab"));
    EXPECT_TRUE(String::MultiToWide("\0a\0b", 4, wide, 1201));
    EXPECT_TRUE(wide.EqualsW(L"ab"));
    // Empty input reports false and also clears the target, which still held "ab".
    EXPECT_FALSE(String::MultiToWide("", kWholeText, wide, 65001));
    EXPECT_EQ(wide.Bytes(), nullptr);
}

TEST(StringConvert, ConversionIntoItsOwnSource)
{
    String s("Gr\xC3\xBC\xC3\x9F"
             "e");
    // The source lies in the block of the target, so that block may not be overwritten or freed
    // before the conversion has read it.
    EXPECT_TRUE(String::MultiToWide(s.Data(), s.Length(), s, 65001));
    EXPECT_TRUE(s.EqualsW(L"Gr\u00fc\u00dfe"));
    EXPECT_TRUE(String::WideToMulti(s.DataW(), s.LengthW(), s, 65001));
    EXPECT_STREQ(s.Data(), "Gr\xC3\xBC\xC3\x9F"
                           "e");
}

TEST(StringConvert, WideToMultiCodePages)
{
    String narrow;
    EXPECT_TRUE(String::WideToMulti(L"\u00e9\u20ac", kWholeText, narrow, 65001));
    EXPECT_STREQ(narrow.Data(), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_TRUE(String::WideToMulti(L"\u00e9\u20ac", kWholeText, narrow, 1252));
    EXPECT_STREQ(narrow.Data(), "\xE9\x80");
    // The letter has no place in code page 1252, so the given replacement text appears instead.
    EXPECT_TRUE(String::WideToMulti(L"\u0416", kWholeText, narrow, 1252, "#", true));
    EXPECT_STREQ(narrow.Data(), "#");
    EXPECT_TRUE(String::WideToMulti(L"ab", kWholeText, narrow, 1200));
    // Length counts bytes: two UTF-16 units make four.
    EXPECT_EQ(narrow.Length(), 4);
}

TEST(StringConvert, MarkedNarrowTable)
{
    struct Case {
        const wchar_t* wide;
        int codePage;
        const char* narrow;
    };
    // A leading | marks the rest as UTF-8. Text that fits the code page stays unmarked, and with
    // -1 just the ASCII row does. Text that itself starts with | is marked too, so reading it back
    // strips one | and keeps the other.
    const Case cases[] = {
        {L"plain.txt", -1, "plain.txt"},
        {L"plain.txt", 1252, "plain.txt"},
        {L"caf\u00e9", 1252, "caf\xE9"},
        {L"caf\u00e9", -1, "|caf\xC3\xA9"},
        {L"\u0416\u0443\u043a", 1252, "|\xD0\x96\xD1\x83\xD0\xBA"},
        {L"|pipe", 1252, "||pipe"},
    };
    for (const Case& c : cases) {
        String narrow;
        EXPECT_TRUE(String::ToMarkedNarrow(c.wide, narrow, c.codePage));
        EXPECT_STREQ(narrow.Data(), c.narrow);
        String back;
        String::FromMarkedNarrow(narrow.Data(), back, c.codePage == -1 ? 1252 : c.codePage);
        EXPECT_TRUE(back.EqualsW(c.wide)) << c.narrow;
    }
}

TEST(StringConvert, ByteOrderAndLatin1)
{
    EXPECT_EQ(String("\xFF\xFE"
                     "a",
                     3)
                  .DetectBom(),
              2);
    EXPECT_EQ(String("\xFE\xFF", 2).DetectBom(), 3);
    // A lone 0xFF is no byte order mark; it gives 1, the same result as plain text.
    EXPECT_EQ(String("\xFF").DetectBom(), 1);
    EXPECT_EQ(String("ab").DetectBom(), 1);
    String s;
    s.WidenLatin1("\xE9t\xE9");
    EXPECT_TRUE(s.EqualsW(L"\u00e9t\u00e9"));
    s.NarrowLowByte(s);
    EXPECT_STREQ(s.Data(), "\xE9t\xE9");
    String swapped("ab", 2);
    swapped.SwapBytePairs();
    EXPECT_STREQ(swapped.Data(), "ba");
    EXPECT_TRUE(String(L"ascii").IsAscii());
    EXPECT_FALSE(String(L"\u00e9").IsAscii());
}

TEST(StringConvert, CaseMapping)
{
    String narrow("MiXeD \xC9");
    // Three letters change, M, X and D; the byte 0xC9 lies outside ASCII and stays as it is.
    EXPECT_EQ(narrow.ToLowerAscii(), 3);
    EXPECT_STREQ(narrow.Data(), "mixed \xC9");
    EXPECT_EQ(narrow.ToUpperAscii(), 5);
    EXPECT_STREQ(narrow.Data(), "MIXED \xC9");
    String wide(L"\u00e0\u00f7\u00fe\u00ff\u00d7z");
    // The signs U+00F7 and U+00D7 sit among the Latin-1 letters but have no case, so four units
    // change. U+00FF maps to U+0178, outside Latin-1.
    EXPECT_EQ(wide.ToUpperW(), 4);
    EXPECT_TRUE(wide.EqualsW(L"\u00c0\u00f7\u00de\u0178\u00d7Z"));
    EXPECT_EQ(wide.ToLowerW(), 4);
    EXPECT_TRUE(wide.EqualsW(L"\u00e0\u00f7\u00fe\u00ff\u00d7z"));
}

TEST(StringConvert, NormalizeLineBreaks)
{
    struct Case {
        const char* before;
        const char* after;
        int changed;
    };
    // A \n\r pair counts as one break, unless a \n follows: in "a\n\r\nb" the first \n is
    // completed and the \r\n after it is left alone, which makes one change.
    const Case cases[] = {
        {"a\r\nb", "a\r\nb", 0},
        {"a\nb", "a\r\nb", 1},
        {"a\rb", "a\r\nb", 1},
        {"a\n\rb", "a\r\nb", 1},
        {"a\n\r\nb", "a\r\n\r\nb", 1},
        {"\n\n", "\r\n\r\n", 2},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        String s(c.before);
        EXPECT_EQ(s.NormalizeLineBreaks(), c.changed) << c.before;
        EXPECT_STREQ(s.Data(), c.after);
    }
    String w(L"x\ny\r");
    EXPECT_EQ(w.NormalizeLineBreaksW(), 2);
    EXPECT_TRUE(w.EqualsW(L"x\r\ny\r\n"));
}
