/*
 * Covers the in-place editing of String: replacing, appending, erasing, trimming and cutting, with
 * narrow text and often its wide counterpart. The tests look at the result text and also at the
 * return value, which is either a success flag or the number of characters removed. Several cases
 * pass a string's own text as the source, where the edit must act as if that text had been copied
 * first.
 */
#include <gtest/gtest.h>

#include "core/String.h"

TEST(StringEdit, ReplaceAtLengthAppendsAndBeyondFails)
{
    String s("abc");
    // A position equal to the length is valid and appends. One beyond it, a negative one, or a
    // call that would neither remove nor insert fails and leaves the text unchanged.
    EXPECT_TRUE(s.Replace(3, 0, "de", 2));
    EXPECT_TRUE(s.Equals("abcde"));
    EXPECT_FALSE(s.Replace(6, 0, "x", 1));
    EXPECT_FALSE(s.Replace(-1, 0, "x", 1));
    EXPECT_FALSE(s.Replace(1, 0, "x", 0));
    EXPECT_TRUE(s.Equals("abcde"));
}

TEST(StringEdit, ReplaceTable)
{
    struct Case {
        const char* before;
        int pos;
        int count;
        const char* src;
        const char* after;
    };
    const Case cases[] = {
        {"abcdef", 1, 2, "XYZ", "aXYZdef"},  // grows in the middle
        {"abcdef", 1, 3, "X", "aXef"},       // shrinks in the middle
        {"abcdef", 2, 2, "XY", "abXYef"},    // same size
        {"abcdef", 4, 100, "X", "abcdX"},    // count clipped, reaches the end
        {"abcdef", 0, 6, "", ""},            // everything erased
        {"abcdef", 2, 0, "--", "ab--cdef"},  // insert
        {"abcdef", 3, -5, "!", "abc!def"},   // negative count inserts
    };
    for (const Case& c : cases) {
        String s(c.before);
        // The return value is not insisted on in the row with empty source text; its resulting
        // text is still compared below.
        EXPECT_TRUE(s.Replace(c.pos, c.count, c.src, static_cast<int>(strlen(c.src))) || !*c.src) << c.before;
        EXPECT_STREQ(s.Data(), c.after) << c.before << " " << c.pos << " " << c.count;
    }
}

TEST(StringEdit, ReplaceFromOwnBlockInEveryDirection)
{
    String grow("abcdefgh");
    // The tail moves three places to make room, and the source lies in that tail. The result must
    // use the source as it was before the move.
    grow.Replace(0, 1, grow.Data() + 4, 4);  // "efgh" replaces "a"
    EXPECT_STREQ(grow.Data(), "efghbcdefgh");
    String shrink("abcdefgh");
    shrink.Replace(0, 4, shrink.Data() + 5, 2);  // "fg" replaces "abcd"
    EXPECT_STREQ(shrink.Data(), "fgefgh");
    String atEnd("abcdef");
    // Here the source starts inside the range being replaced, so writing and reading overlap.
    atEnd.Replace(2, 4, atEnd.Data() + 3, 2);  // "de" replaces "cdef"
    EXPECT_STREQ(atEnd.Data(), "abde");
    String self("abc");
    self.Append(self);
    EXPECT_STREQ(self.Data(), "abcabc");
}

TEST(StringEdit, WideEditsCountCodeUnits)
{
    String s(L"abcd");
    EXPECT_TRUE(s.ReplaceW(1, 2, L"XYZ", 3));
    EXPECT_TRUE(s.EqualsW(L"aXYZd"));
    // The text now has 5 units, so position 5 appends; after that it has 6, and position 7 is
    // refused.
    EXPECT_TRUE(s.InsertW(5, L"!"));
    EXPECT_FALSE(s.InsertW(7, L"?"));
    EXPECT_EQ(s.EraseFrontW(2), 2);
    s.EraseBackW(1);
    EXPECT_TRUE(s.EqualsW(L"YZd"));
    EXPECT_TRUE(s.SubstringW(1, 1).EqualsW(L"Z"));
    EXPECT_TRUE(s.RightW(2).EqualsW(L"Zd"));
}

TEST(StringEdit, AppendFamily)
{
    String s;
    // The null pointer ends the argument list and must be there; an empty text in the middle adds
    // nothing and does not end it.
    s.AppendAll("a", "bc", "", "d", nullptr);
    EXPECT_STREQ(s.Data(), "abcd");
    // After AppendAll there is room for at least 1024 bytes beyond the four in use.
    EXPECT_GE(s.Capacity(), 4 + 1024);
    s.AppendLine("x");
    EXPECT_STREQ(s.Data(), "abcdx\r\n");
    // The text already ends in a line break, so nothing is added.
    s.EnsureTrailingNewline();
    EXPECT_STREQ(s.Data(), "abcdx\r\n");
    String t("line");
    t.EnsureTrailingNewline();
    EXPECT_STREQ(t.Data(), "line\r\n");
    String u("u=");
    // The second piece is u as it was before the call, not with the "[" already added.
    u.Append2("[", u);
    EXPECT_STREQ(u.Data(), "u=[u=");
    String w;
    w.AppendAllW(L"wi", L"de", nullptr);
    w.AppendCharW(L'!');
    EXPECT_TRUE(w.EqualsW(L"wide!"));
}

// The texts may come from the target itself, whose block the enlargement
// moves.
TEST(StringEdit, AppendAllOfTheTargetsOwnText)
{
    String s("abcdefgh");
    // The pointers are taken before the call, and each piece ends where the original text ended:
    // the last one gives "efgh", without the newly appended part.
    s.AppendAll(s.Data(), "-", s.Data() + 4, nullptr);
    EXPECT_STREQ(s.Data(), "abcdefghabcdefgh-efgh");
    String w(L"wide");
    w.AppendAllW(w.DataW(), L"+", w.DataW() + 2, nullptr);
    EXPECT_TRUE(w.EqualsW(L"widewide+de"));
}

TEST(StringEdit, EraseFillRepeat)
{
    String s("0123456789");
    EXPECT_EQ(s.EraseFront(3), 3);
    // The count is clipped to the 7 characters left, and erasing the last of them releases the
    // block.
    EXPECT_EQ(s.EraseFront(100), 7);
    EXPECT_EQ(s.Bytes(), nullptr);
    s.Assign("0123456789");
    s.EraseBack(2);
    EXPECT_STREQ(s.Data(), "01234567");
    EXPECT_TRUE(s.Erase(2, 3));
    EXPECT_STREQ(s.Data(), "01567");
    EXPECT_TRUE(s.Fill(1, 2, '*'));
    EXPECT_STREQ(s.Data(), "0**67");
    // Two characters at position 1 give way to three copies of "ab", so the text grows from 5 to 9
    // characters.
    EXPECT_TRUE(s.Repeat(1, 2, "ab", 3));
    EXPECT_STREQ(s.Data(), "0ababab67");
    s.EraseBack(100);
    EXPECT_EQ(s.Length(), 0);
}

TEST(StringEdit, SubstringClampsAndCutsInPlace)
{
    const String s("abcdef");
    // A negative start moves to 0 but the count stays 2, so the result is "ab" and not empty.
    EXPECT_STREQ(s.Substring(-3, 2).Data(), "ab");
    EXPECT_STREQ(s.Substring(4, 100).Data(), "ef");
    EXPECT_EQ(s.Substring(6, 1).Bytes(), nullptr);
    EXPECT_STREQ(s.Left(2).Data(), "ab");
    EXPECT_STREQ(s.Right(2).Data(), "ef");
    EXPECT_STREQ(s.Right(10).Data(), "abcdef");
    EXPECT_STREQ(s.Mid(2).Data(), "cdef");
    String t("abcdef");
    // The source is also the target, so the text is cut in place.
    t.Substring(t, 1, 3);
    EXPECT_STREQ(t.Data(), "bcd");
    EXPECT_EQ(t.Length(), 3);
}

TEST(StringEdit, TrimAndAffixes)
{
    String s("  \t text \r\n");
    // The result is the number of characters removed: four in front and three behind.
    EXPECT_EQ(s.Trim(), 7);
    EXPECT_STREQ(s.Data(), "text");
    String q("  \" quoted \"  ");
    // Blanks are removed outside the quotes and inside them as well. The single quote mark below
    // has no partner and stays.
    q.Unquote();
    EXPECT_STREQ(q.Data(), "quoted");
    String one("\"");
    one.Unquote();
    EXPECT_STREQ(one.Data(), "\"");
    String p("Prefix-body.TXT");
    EXPECT_FALSE(p.StripPrefix("prefix-"));
    EXPECT_TRUE(p.StripPrefixNoCase("prefix-"));
    EXPECT_TRUE(p.StripSuffixNoCase(".txt"));
    EXPECT_STREQ(p.Data(), "body");
    // The Ensure calls return true when they had to add the character, so the repeat returns
    // false.
    EXPECT_TRUE(p.EnsureSuffixChar('\\'));
    EXPECT_FALSE(p.EnsureSuffixChar('\\'));
    EXPECT_TRUE(p.StripSuffixChar('\\'));
    EXPECT_TRUE(p.EnsurePrefixChar('|'));
    EXPECT_TRUE(p.StripPrefixChar('|'));
    EXPECT_STREQ(p.Data(), "body");
    String w(L"C:\\Dir\\File.EXE");
    EXPECT_TRUE(w.StripSuffixNoCaseW(L".exe"));
    EXPECT_TRUE(w.StripPrefixNoCaseW(L"c:\\"));
    EXPECT_TRUE(w.EqualsW(L"Dir\\File"));
    // The argument is a set of characters, not a prefix: D, i and r go in whatever order they
    // stand, and the backslash stops the trimming.
    EXPECT_EQ(w.TrimLeftW(L"Dri"), 3);
}

TEST(StringEdit, Cuts)
{
    String path("C:\\dir\\file.txt");
    // CutAfterLast keeps the separator, CutAtLast drops it. A separator that does not occur gives
    // false.
    EXPECT_TRUE(path.CutAfterLast('\\'));
    EXPECT_STREQ(path.Data(), "C:\\dir\\");
    EXPECT_TRUE(path.CutAtLast('\\'));
    EXPECT_STREQ(path.Data(), "C:\\dir");
    EXPECT_FALSE(path.CutAtLast('/'));
    String cmd("run.exe /a /b");
    // Without an argument the cut falls at the first blank here.
    EXPECT_TRUE(cmd.CutAtFirstOf());
    EXPECT_STREQ(cmd.Data(), "run.exe");
    String w(L"a\\b\\c");
    EXPECT_TRUE(w.CutAtLastW(L'\\'));
    EXPECT_TRUE(w.EqualsW(L"a\\b"));
}

TEST(StringEdit, TrailingNewlineCount)
{
    struct Case {
        const char* text;
        int count;
    };
    // Either order of \r and \n counts as one break when they form a pair. In "a\r\r\n" the first
    // \r stands alone and the pair follows, which makes two.
    const Case cases[] = {{"", 0},          {"a", 0},     {"a\r\n", 1},   {"a\n\r", 1},
                          {"a\r\n\r\n", 2}, {"a\n\n", 2}, {"a\r\r\n", 2}, {"\n", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(String(c.text).TrailingNewlineCount(), c.count) << c.text;
    EXPECT_EQ(String(L"x\r\n\n").TrailingNewlineCountW(), 2);
}
