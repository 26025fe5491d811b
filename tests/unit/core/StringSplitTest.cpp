/*
 * Exercises splitting text into tokens, flag by flag. The table drives a helper that hands Split a
 * collecting list and compares what arrived; wide text goes through SplitToW, which delivers each
 * token to a sink object instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/String.h"

namespace {

// Stands for any collection with AddCopy, as an Array of String.
struct TokenList {
    // The length is passed along so that a token would keep a zero byte inside it.
    void AddCopy(const String& token) { tokens.emplace_back(token.Data(), token.Length()); }
    std::vector<std::string> tokens;
};

std::vector<std::string> SplitText(const std::string& text, const char* separators, int flags)
{
    TokenList list;
    // Built from pointer and size because one case has a zero byte in the middle of its text.
    const int count = String(text.data(), static_cast<int>(text.size())).Split(list, separators, flags);
    // EXPECT and not ASSERT, since a failing ASSERT returns without a value and cannot be used in
    // this function.
    EXPECT_EQ(count, static_cast<int>(list.tokens.size()));
    return list.tokens;
}

using Tokens = std::vector<std::string>;

}  // namespace

TEST(StringSplit, FlagTable)
{
    struct Case {
        std::string text;
        const char* separators;
        int flags;
        Tokens tokens;
    };
    // Empty text gives no tokens even with SplitKeepEmpty, whereas a separator at the end gives
    // one more empty token. Trimming comes before the test for emptiness, so "a, ,b" yields two
    // tokens.
    const Case cases[] = {
        {"a,,b", ",", 0, {"a", "b"}},
        {"a,,b", ",", SplitKeepEmpty, {"a", "", "b"}},
        {"a,b,", ",", SplitKeepEmpty, {"a", "b", ""}},
        {"a,b,", ",", 0, {"a", "b"}},
        {"", ",", SplitKeepEmpty, {}},
        {"x=\"a,b\",c", ",", SplitQuoted, {"x=\"a,b\"", "c"}},
        {std::string("a\0b", 3), ",", SplitAtZero, {"a", "b"}},
        {"l1\r\nl2\n\rl3\rl4\nl5", nullptr, SplitAtLineBreak, {"l1", "l2", "l3", "l4", "l5"}},
        {"l1\r\n\r\nl2", nullptr, SplitAtLineBreak | SplitKeepEmpty, {"l1", "", "l2"}},
        {" a , b ", ",", SplitTrim, {"a", "b"}},
        {"a, ,b", ",", SplitTrim, {"a", "b"}},
        {"a;b;c", ";", SplitKeepSeparator, {"a;", "b;", "c"}},
        {"\"a\",\" b \",c", ",", SplitUnquote, {"a", " b ", "c"}},
        {" \"a\" ,x", ",", SplitTrim | SplitUnquote, {"a", "x"}},
        {"\"say \"\"hi\"\"\",x", ",", SplitQuoted | SplitUnquote | SplitDoubledQuote, {"say \"hi\"", "x"}},
        {"a,,b,c", ",", SplitDoubledSeparator, {"a,b", "c"}},
        {"a\\,b,c", ",", SplitBackslashEscape, {"a,b", "c"}},
        {"\"a\\\"b,c\",d", ",", SplitQuoted | SplitBackslashEscape, {"\"a\"b,c\"", "d"}},
        {"a b\tc", " \t", 0, {"a", "b", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitText(c.text, c.separators, c.flags), c.tokens) << c.text;
}

TEST(StringSplit, WideTokens)
{
    struct WideTokens : StringSink {
        void AddToken(const String& token) override { tokens.emplace_back(token.DataW(), token.LengthW()); }
        std::vector<std::wstring> tokens;
    } sink;
    // Three separators make four tokens, the last two of them empty.
    EXPECT_EQ(String(L"C:\\a;D:\\b c;;").SplitToW(sink, L";", SplitKeepEmpty), 4);
    EXPECT_EQ(sink.tokens, (std::vector<std::wstring>{L"C:\\a", L"D:\\b c", L"", L""}));
}
