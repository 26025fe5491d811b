/*
 * Covers replacing and removing text in a String, narrow and wide. A table runs ReplaceAll through
 * its flags, limits and replacement marks, checking both the returned count and the resulting
 * text. Further tests look at the buffer itself, because replacements of equal length and of
 * different length treat it differently, and at the callback that can refuse a match.
 */
#include <gtest/gtest.h>

#include "core/String.h"

namespace {

// Returning true refuses the match: it stays in the text and is not counted.
bool VetoFirstPosition(const String&, int position, int)
{
    return position == 0;
}

}  // namespace

TEST(StringReplace, ReplaceAllTable)
{
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        int flags;
        int maxCount;
        int start;
        // Matches passed over before the first replacement: with 1, "a-b-c-d" becomes "a-b+c+d".
        int skip;
        // Number of replacements made, or -1 when FindFirstOnly finds nothing; without that flag
        // an empty text gives 0.
        int result;
        const char* after;
    };
    // A mark in the replacement takes what the matching mark in the pattern found. "v?.?" on
    // "v1.2" collects 1 and 2, so "x?y" uses the 1 and drops the 2. In "<**>" the doubled star is
    // a literal star, so nothing is carried over.
    const Case cases[] = {
        {"a-b-c", "-", "+", 0, kWholeText, 0, 0, 2, "a+b+c"},
        {"a-b-c", "-", "--", 0, kWholeText, 0, 0, 2, "a--b--c"},
        {"aaa", "a", "aa", 0, kWholeText, 0, 0, 3, "aaaaaa"},
        {"a-b-c", "-", "", 0, kWholeText, 0, 0, 2, "abc"},
        {"a-b-c-d", "-", "", 0, 2, 0, 0, 2, "abc-d"},
        {"a-b-c-d", "-", "+", 0, kWholeText, 2, 0, 2, "a-b+c+d"},
        {"a-b-c-d", "-", "+", 0, kWholeText, 0, 1, 2, "a-b+c+d"},
        {"Cat cat CAT", "cat", "dog", FindNoCase, kWholeText, 0, 0, 3, "dog dog dog"},
        {"cat concat", "cat", "dog", FindWholeWord, kWholeText, 0, 0, 1, "dog concat"},
        {"a-b-c", "-", "+", FindFirstOnly, kWholeText, 0, 0, 1, "a+b-c"},
        {"a-b-c", "x", "+", FindFirstOnly, kWholeText, 0, 0, -1, "a-b-c"},
        {"a-b-c", "-", "+", FindBackward, 1, kWholeText, 0, 1, "a-b+c"},
        {"a-b-c", "-", "==", FindBackward, kWholeText, kWholeText, 0, 2, "a==b==c"},
        {"v1.2 v3.4", "v?.?", "?_?", FindAnyCharMark, kWholeText, 0, 0, 2, "1_2 3_4"},
        {"v1.2", "v?.?", "x?y", FindAnyCharMark, kWholeText, 0, 0, 1, "x1y"},
        {"key=a\nkey=bb\n", "key=*", "[*]", FindWildcard, kWholeText, 0, 0, 2, "[a]\n[bb]\n"},
        {"(1,2) (3,4)", "(*,*)", "*+*", FindWildcard, kWholeText, 0, 0, 2, "1+2 3+4"},
        {"(1,2)", "(*,*)", "<**>", FindWildcard, kWholeText, 0, 0, 1, "<*>"},
        {"a,b;c", ",;", "+", FindCharSet, kWholeText, 0, 0, 2, "a+b+c"},
        {"a,b;c", ",;", "<>", FindCharSet, kWholeText, 0, 0, 2, "a<>b<>c"},
        {"", "a", "b", 0, kWholeText, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        String s(c.text);
        EXPECT_EQ(s.ReplaceAll(c.find, c.replacement, nullptr, c.flags, c.maxCount, c.start, c.skip),
                  c.result)
            << c.text << " / " << c.find;
        EXPECT_STREQ(s.Data(), c.after) << c.text << " / " << c.find;
    }
}

TEST(StringReplace, DifferentLengthAllocatesOneExactBlock)
{
    String s("one two one two one");
    EXPECT_EQ(s.ReplaceAll("one", "three"), 3);
    EXPECT_STREQ(s.Data(), "three two three two three");
    // The result has 25 characters, so the capacity must be 27; growing in steps with spare room
    // would break this equality.
    EXPECT_EQ(s.Capacity(), s.Length() + 2);
}

TEST(StringReplace, SameLengthReplacesInPlace)
{
    String s("one two one");
    // Taken before the call, since an unchanged address shows that the text was rewritten where it
    // stood.
    const char* block = s.Bytes();
    EXPECT_EQ(s.ReplaceAll("one", "uno"), 2);
    EXPECT_EQ(s.Bytes(), block);
    EXPECT_STREQ(s.Data(), "uno two uno");
}

TEST(StringReplace, CallbackVetoesAMatch)
{
    String s("x=x");
    EXPECT_EQ(s.ReplaceAll("x", "yy", &VetoFirstPosition), 1);
    EXPECT_STREQ(s.Data(), "x=yy");
    // Repeated with an equal length, because the veto must hold for the in-place replacement too.
    String t("x=x");
    EXPECT_EQ(t.ReplaceAll("x", "y", &VetoFirstPosition), 1);
    EXPECT_STREQ(t.Data(), "x=y");
}

TEST(StringReplace, WideReplace)
{
    String s(L"C:\\a\\b");
    EXPECT_EQ(s.ReplaceAllW(L"\\", L"\\\\"), 2);
    EXPECT_TRUE(s.EqualsW(L"C:\\\\a\\\\b"));
    // After the escapes the pattern is a star, two backslashes and b, so the star takes everything
    // before the last pair.
    EXPECT_EQ(s.ReplaceAllW(L"*\\\\b", L"[*]", nullptr, FindWildcard), 1);
    EXPECT_TRUE(s.EqualsW(L"[C:\\\\a]"));
}

TEST(StringReplace, RemoveCharacters)
{
    String s("a,b;c,d");
    EXPECT_EQ(s.Remove(",;"), 3);
    EXPECT_STREQ(s.Data(), "abcd");
    String first("a,b,c");
    EXPECT_EQ(first.Remove(",", FindFirstOnly), 1);
    EXPECT_STREQ(first.Data(), "ab,c");
    String quoted("a,\"b,c\",d");
    // The comma between the quotes stays, and so do the quotes.
    EXPECT_EQ(quoted.Remove(",", FindSkipQuoted), 2);
    EXPECT_STREQ(quoted.Data(), "a\"b,c\"d");
    String fromStart("a,b,c");
    // The search starts at index 2, so the comma at 1 stays and the one at 3 goes.
    EXPECT_EQ(fromStart.Remove(",", 0, 2), 1);
    EXPECT_STREQ(fromStart.Data(), "a,bc");
}
