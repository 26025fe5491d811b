/*
 * Checks the reading of dotted IPv4 text into an IP_Address and the writing back, including the
 * all-zero address that counts as none.
 */
#include "net/IpAddress.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ParseCase {
    const char* text;
    bool whole;
    bool parses;
    IP_Address address;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << (*c.text ? c.text : "(empty)") << (c.whole ? " whole" : "");
}

class ParseIPv4Table : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseIPv4Table, AcceptsFourNumbersUpTo255)
{
    const ParseCase& c = GetParam();
    // Filled beforehand, so a failed parse must leave the output untouched.
    IP_Address out{{9, 9, 9, 9}};
    EXPECT_EQ(ParseIPv4(c.text, out, c.whole), c.parses) << c.text;
    const IP_Address expected = c.parses ? c.address : IP_Address{{9, 9, 9, 9}};
    EXPECT_EQ(out, expected) << c.text;
}

const ParseCase kParseCases[] = {
    {"10.0.0.1", true, true, {{10, 0, 0, 1}}},
    {"255.255.255.255", true, true, {{255, 255, 255, 255}}},
    {"0.0.0.0", true, true, {{0, 0, 0, 0}}},
    {"256.1.1.1", false, false, {}},
    {"1.2.3.256", false, false, {}},
    {"10.0.0.1x", true, false, {}},
    {"10.0.0.1x", false, true, {{10, 0, 0, 1}}},
    {"10.0.0.1:80", false, true, {{10, 0, 0, 1}}},
    {"10.0.0", false, false, {}},
    {"10..0.1", false, false, {}},
    {"1000.0.0.1", false, false, {}},
    {"-1.0.0.1", false, false, {}},
    {"", false, false, {}},
    {"localhost", false, false, {}},
};

INSTANTIATE_TEST_SUITE_P(Texts, ParseIPv4Table, ::testing::ValuesIn(kParseCases));

TEST(IPv4Text, WritesDottedDecimalAndNothingForTheNoneAddress)
{
    EXPECT_STREQ(IPv4Text(IP_Address{{192, 168, 1, 20}}).Data(), "192.168.1.20");
    EXPECT_STREQ(IPv4Text(IP_Address{{0, 0, 0, 7}}).Data(), "0.0.0.7");
    // All four bytes zero means no address and gives an empty text; a single non-zero byte makes
    // it an address.
    EXPECT_TRUE(IPv4Text(IP_Address{}).IsEmpty());
    EXPECT_TRUE(IP_Address{}.IsNone());
    EXPECT_FALSE((IP_Address{{0, 0, 0, 1}}.IsNone()));
}

}  // namespace
