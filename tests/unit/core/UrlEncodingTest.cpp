/*
 * Pins which bytes PercentEncode turns into a percent sign with two uppercase hex digits and which
 * it passes through, with and without PercentKeepSlash.
 */
#include "core/UrlEncoding.h"
#include "tests/unit/core/CollectionTestSupport.h"

#include <gtest/gtest.h>

TEST(UrlEncodingTest, BlanksControlsHighBytesAndTheReservedSetAreEncoded)
{
    struct Case {
        const char* text;
        int flags;
        const char* encoded;
    };
    // The flag exempts the slash but not the question mark. Byte 0x7F stays as it is, while 0x80
    // and 0xFF are encoded.
    const Case cases[] = {
        {"1.0 beta", 0, "1.0%20beta"},
        {"/%?&\"#<>()[];:@=+\\|~^'*!", 0,
         "%2F%25%3F%26%22%23%3C%3E%28%29%5B%5D%3B%3A%40%3D%2B%5C%7C%7E%5E%27%2A%21"},
        {"a/b", PercentKeepSlash, "a/b"},
        {"a/b?", PercentKeepSlash, "a/b%3F"},
        {"AZaz09-._$,{}`", 0, "AZaz09-._$,{}`"},
        {"\t\x7F\x80\xFF", 0, "%09\x7F%80%FF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(PercentEncode(String(c.text), c.flags)), c.encoded) << c.text;
}
