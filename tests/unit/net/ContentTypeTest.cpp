/*
 * Feeds header values to ParseContentType and checks the type, subtype and charset it splits off,
 * which are expected in lower case and without spaces or quotes.
 */
#include "net/ContentType.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ContentTypeCase {
    const char* value;
    const char* type;
    const char* subtype;
    const char* charset;
};

void PrintTo(const ContentTypeCase& c, std::ostream* os)
{
    *os << (*c.value ? c.value : "(empty)");
}

class ContentTypeTable : public ::testing::TestWithParam<ContentTypeCase> {};

TEST_P(ContentTypeTable, SplitsTypeSubtypeAndCharset)
{
    const ContentTypeCase& c = GetParam();
    // The outputs start with a dummy text, so a part that is absent must be actively cleared to
    // pass.
    String type("x"), subtype("x"), charset("x");
    ParseContentType(String(c.value), type, subtype, charset);
    EXPECT_STREQ(type.Data(), c.type) << c.value;
    EXPECT_STREQ(subtype.Data(), c.subtype) << c.value;
    EXPECT_STREQ(charset.Data(), c.charset) << c.value;
}

// A value without a slash is all type. The name "charsetx" must not pass for charset, and a
// parameter without a value is ignored.
const ContentTypeCase kCases[] = {
    {"text/html", "text", "html", ""},
    {"Text/HTML; Charset=UTF-8", "text", "html", "utf-8"},
    {"text/plain ; format=flowed ; charset = \"ISO-8859-1\"", "text", "plain", "iso-8859-1"},
    {"application/json;charset=utf-8;", "application", "json", "utf-8"},
    {"text", "text", "", ""},
    {"", "", "", ""},
    {"image/png; charsetx=a; name", "image", "png", ""},
};

INSTANTIATE_TEST_SUITE_P(Values, ContentTypeTable, ::testing::ValuesIn(kCases));

}  // namespace
