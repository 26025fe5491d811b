/*
 * Checks how a registry line is split into fields at commas, with quotes protecting commas and
 * doubled quotes. Each test passes one or two lines through Fields and compares the complete list,
 * so a surplus or missing field fails as well.
 */
#include "integration/RegistryLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Fields(const char* line)
{
    Array<String> fields;
    SplitRegistryLine(String(line), fields);
    std::vector<std::string> result;
    for (int i = 0; i < fields.Count(); ++i)
        result.emplace_back(fields.At(i).Data(), fields.At(i).Length());
    return result;
}

using Split = std::vector<std::string>;

TEST(RegistryLine, SplitsAtCommasSkippingLeadingBlanks)
{
    // Blanks after a comma are dropped, but those before one stay, as in "Name ".
    EXPECT_EQ(Fields("\\HKCU\\Software\\P, Name ,1,  data,0,1"),
              (Split{"\\HKCU\\Software\\P", "Name ", "1", "data", "0", "1"}));
}

TEST(RegistryLine, QuotedFieldsKeepCommasAndDoubledQuotes)
{
    // The two commas at the end give two empty fields, six in all.
    EXPECT_EQ(Fields("\"\\HKCU\\A,B\",\"say \"\"hi\"\"\",1,\"x, y\",,"),
              (Split{"\\HKCU\\A,B", "say \"hi\"", "1", "x, y", "", ""}));
}

TEST(RegistryLine, TextAfterAClosingQuoteIsDropped)
{
    EXPECT_EQ(Fields("\"key\" tail,next"), (Split{"key", "next"}));
}

TEST(RegistryLine, UnclosedQuoteRunsToTheEnd)
{
    EXPECT_EQ(Fields("\"a,b"), (Split{"a,b"}));
}

TEST(RegistryLine, LineWithoutCommaIsOneField)
{
    EXPECT_EQ(Fields("\\HKLM\\Software\\Key"), (Split{"\\HKLM\\Software\\Key"}));
    // An empty line still yields one field, an empty one.
    EXPECT_EQ(Fields(""), (Split{""}));
}

}  // namespace
