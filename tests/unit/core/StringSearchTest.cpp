/*
 * Checks searching, wildcard matching and comparison on String, for bytes and for wide characters.
 * Tables feed Find with combinations of start and flags and expect an index, or -1 for no match.
 * One test goes below String and follows a pattern through SplitWildcard into MatchInText, which
 * records where each portion was hit. The comparison tests cover ordering, case folding and length
 * limits.
 */
#include <gtest/gtest.h>

#include "core/String.h"
#include "core/TextSearch.h"
#include "core/Wildcard.h"

TEST(StringSearch, FindTable)
{
    struct Case {
        const char* text;
        const char* pattern;
        int start;
        int flags;
        // Index of the match, the index just after it with FindReturnEnd, or -1.
        int result;
    };
    // An underscore joins words, so in "concat_cat cat" only the cat at 11 stands alone. The byte
    // E9 separates words unless FindHighWordChars is set, which moves the hit from 2 to 6. The
    // literals are split after \xE9 because the c and a that follow are hex digits and would be
    // read into the escape.
    const Case cases[] = {
        {"concat cat", "cat", 0, 0, 3},
        {"concat cat", "cat", 0, FindWholeWord, 7},
        {"concat_cat cat", "cat", 0, FindWholeWord, 11},
        {"a\xE9"
         "cat \xE9"
         "cat",
         "cat", 0, FindWholeWord, 2},
        {"a\xE9"
         "cat cat",
         "cat", 0, FindWholeWord | FindHighWordChars, 6},
        {"Hello World", "world", 0, 0, -1},
        {"Hello World", "world", 0, FindNoCase, 6},
        {"file1.txt file22.txt", "file??.txt", 0, FindAnyCharMark, 10},
        {"abcabc", "abc", 1, 0, 3},
        {"abcabc", "abc", 0, FindReturnEnd, 3},
        {"abcabc", "abc", kWholeText, FindBackward, 3},
        {"abcabc", "abc", 2, FindBackward, 0},
        {"x=\"key\" key", "key", 0, FindSkipQuoted, 8},
        {"\"key\" key \"key\"", "key", kWholeText, FindSkipQuoted | FindBackward, 6},
        {"path\\to/file", "/\\", 0, FindCharSet, 4},
        {"path\\to/file", "/\\", 5, FindCharSet, 7},
        {"abc", "", 0, 0, -1},
        {"abc", "abcd", 0, 0, -1},
        {"", "a", 0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.text).Find(c.pattern, c.start, c.flags), c.result)
            << c.text << " / " << c.pattern << " flags " << c.flags;
    }
}

TEST(StringSearch, WildcardTable)
{
    struct Case {
        const char* text;
        const char* pattern;
        int flags;
        int result;
    };
    // Without FindWildcardLines a star does not cross a line break. A leading star therefore
    // reaches back only to the start of its line, giving 2 for "*value", and the s in "first" is
    // passed over because no d follows on that line. A doubled star means a literal one: "2***="
    // is 2, a literal star, any text, then the equals sign.
    const Case cases[] = {
        {"name = value", "name*value", 0, 0},
        {"xx name = value", "name*value", FindReturnEnd, 15},
        {"name\r\n= value", "name*value", 0, -1},
        {"name\r\n= value", "name*value", FindWildcardLines, 0},
        {"a\nname = value", "*value", 0, 2},
        {"a.txt", "*.txt", 0, 0},
        {"key=val\nnext", "key=*", FindReturnEnd, 7},
        {"2*3=6", "2***=", 0, 0},
        {"2*3=6", "2**3", 0, 0},
        {"23=6", "2**3", 0, -1},
        {"NAME: x", "name*x", FindNoCase, 0},
        {"first\nsecond line", "s*d", 0, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.text).Find(c.pattern, 0, c.flags | FindWildcard), c.result)
            << c.text << " / " << c.pattern;
    }
}

TEST(StringSearch, SplitWildcardRecordsHits)
{
    WildcardPortions portions;
    // A single star ends a portion while a doubled one puts a literal star inside it. The star at
    // the end leaves an empty last portion.
    EXPECT_EQ(String::SplitWildcard("a*b**c*", portions), 3);
    EXPECT_STREQ(portions[0].text.Data(), "a");
    EXPECT_STREQ(portions[1].text.Data(), "b*c");
    EXPECT_STREQ(portions[2].text.Data(), "");
    TextMatch match;
    // The lengths 9 and 7 are those of the text and the pattern. The same portions are passed in
    // again so that their hits get filled.
    ASSERT_TRUE(MatchInText("xa12b*c34", 9, "a*b**c*", 7, 0, FindWildcard, match, &portions));
    EXPECT_EQ(match.position, 1);
    EXPECT_EQ(match.length, 8);
    EXPECT_EQ(portions[0].hit.position, 1);
    EXPECT_EQ(portions[1].hit.position, 4);
    // The empty last portion is hit at the end of the text. What the stars took lies between the
    // hits: "12" from 2 to 4 and "34" from 7 to 9.
    EXPECT_EQ(portions[2].hit.position, 9);
}

TEST(StringSearch, WideFind)
{
    const String s(L"C:\\Program Files\\App\\app.exe");
    EXPECT_EQ(s.FindW(L"app", 0, 0), 21);
    EXPECT_EQ(s.FindW(L"app", 0, FindNoCase), 17);
    // The leading star takes the whole path before the extension, so the end returned is the
    // length, 28.
    EXPECT_EQ(s.FindW(L"*.exe", 0, FindWildcard | FindReturnEnd), 28);
    EXPECT_EQ(s.FindCharW(L'\\'), 2);
    EXPECT_EQ(s.FindLastCharW(L'\\'), 20);
    EXPECT_EQ(s.FindAnyOfW(L"PA"), 3);
    EXPECT_EQ(s.FindNotOfW(L"C:\\"), 3);
    EXPECT_TRUE(s.ContainsNoCaseW(L"PROGRAM"));
    EXPECT_FALSE(s.ContainsW(L"PROGRAM"));
}

TEST(StringSearch, CharSearch)
{
    const String s("a \"b,c\" ,d");
    EXPECT_EQ(s.FindChar(','), 4);
    EXPECT_EQ(s.FindChar(',', 0, FindSkipQuoted), 8);
    EXPECT_EQ(s.FindChar('x'), -1);
    // With FindReturnEnd a missing character gives the length instead of -1.
    EXPECT_EQ(s.FindChar('x', 0, FindReturnEnd), s.Length());
    EXPECT_EQ(s.FindChar('B', 0, FindNoCase), 3);
    EXPECT_EQ(s.FindLastChar(','), 8);
    EXPECT_EQ(s.FindLastChar(',', 7), 4);
    EXPECT_EQ(s.FindLastChar(',', 7, FindSkipQuoted), -1);
    // A start beyond the end is accepted and searches from the last character.
    EXPECT_EQ(s.FindLastChar('a', 100), 0);
    EXPECT_EQ(s.FindAnyOf(",d"), 4);
    EXPECT_EQ(s.FindNotOf("a \""), 3);
    EXPECT_EQ(s.Count('"'), 2);
}

TEST(StringSearch, CompareTable)
{
    struct Case {
        const char* a;
        const char* b;
        // Limits how many characters are compared: "ab" and "abc" are equal for 2.
        int len;
        int plain;
        int noCase;
    };
    const Case cases[] = {
        {"", "", kWholeText, 0, 0},      {"a", "", kWholeText, 1, 1},
        {"", "a", kWholeText, -1, -1},   {"abc", "abd", kWholeText, -1, -1},
        {"abc", "ab", kWholeText, 1, 1}, {"ab", "abc", kWholeText, -1, -1},
        {"ab", "abc", 2, 0, 0},          {"ABC", "abc", kWholeText, -1, 0},
        {"\xE9", "z", kWholeText, 1, 1},  // unsigned bytes
        {"[", "A", kWholeText, 1, -1},    // folding lowers A-Z only: "A" < "[" < "a"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.a).Compare(String(c.b), c.len), c.plain) << c.a << " / " << c.b;
        EXPECT_EQ(String(c.a).CompareNoCase(String(c.b), c.len), c.noCase) << c.a << " / " << c.b;
    }
}

TEST(StringSearch, EqualityAndPrefixes)
{
    const String s("Readme.TXT");
    EXPECT_TRUE(s.Equals("Readme.TXT"));
    EXPECT_FALSE(s.Equals("Readme.TX"));
    EXPECT_TRUE(s.EqualsNoCase("README.txt"));
    EXPECT_TRUE(s.StartsWith("Read"));
    EXPECT_FALSE(s.StartsWith("read"));
    EXPECT_TRUE(s.StartsWith("read", kWholeText, true));
    EXPECT_FALSE(s.StartsWith("Readme.TXT!"));
    // A negative length gives false even though the text does begin with the prefix.
    EXPECT_FALSE(s.StartsWith("Read", -1));
    EXPECT_FALSE(s.StartsWith("Read", -5, true));
    EXPECT_FALSE(String(L"wide").StartsWithW(L"wi", -2));
    const String w(L"Stra\u00dfe \u00c4rger");
    EXPECT_TRUE(w.EqualsW(L"Stra\u00dfe \u00c4rger"));
    EXPECT_FALSE(w.EqualsW(L"stra\u00dfe \u00e4rger"));
    EXPECT_TRUE(w.EqualsNoCaseW(L"STRA\u00dfE \u00e4RGER"));
    EXPECT_TRUE(w.StartsWithW(L"STRA", kWholeText, true));
    EXPECT_EQ(String(L"abc").CompareNoCaseW(String(L"ABD")), -1);
    EXPECT_EQ(String(L"b").CompareW(String(L"B")), 1);
    EXPECT_TRUE(String().EqualsNoCaseW(L""));
    EXPECT_TRUE(w.StartsWithW(L"", kWholeText, true));
    EXPECT_EQ(String().CompareNoCaseW(String()), 0);
    EXPECT_EQ(String(L"a").CompareNoCaseW(String()), 1);
    // Only the first character is compared, so the case of the second plays no part.
    EXPECT_EQ(String(L"ab").CompareNoCaseW(String(L"AB"), 1), 0);
}
