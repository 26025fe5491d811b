#include "ui/StringTable.h"

#include "core/SystemFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Wide(const String& s) { return std::wstring(s.DataW(), s.LengthW()); }

// Two languages, three strings: [number][language].
class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStringTable(2, 3);
        SetLanguageName(0, String(L"Deutsch"));
        SetLanguageName(1, String(L"English"));
        SetLocalisedString(0, 0, String(L"Willkommen bei <Product>"));
        SetLocalisedString(0, 1, String(L"Welcome to <PRODUCT>, <description>, in <os>"));
        SetLocalisedString(2, 1, String(L"Price: 5 \x20AC \x4E2D"));
        FinishStringTable();
        SetPlaceholderValues(String(L"Sample"), String(L"A sample"), String(L"C:\\windows"));
    }
};

TEST_F(StringTableTest, StartsInTheLanguageNamedEnglish)
{
    EXPECT_TRUE(StringTableRead());
    EXPECT_EQ(CurrentLanguage(), 1);
    EXPECT_EQ(Wide(Text(0)), L"Welcome to Sample, A sample, in C:\\windows");
    SetLanguage(0);
    EXPECT_EQ(Wide(Text(0)), L"Willkommen bei Sample");
}

TEST_F(StringTableTest, MissingNumbersAndLanguagesAreEmpty)
{
    EXPECT_TRUE(Text(1).IsEmpty());
    EXPECT_TRUE(Text(3).IsEmpty());
    EXPECT_TRUE(Text(-1).IsEmpty());
    EXPECT_TRUE(Text(5000).IsEmpty());
    SetLanguage(7);
    EXPECT_EQ(CurrentLanguage(), 1);
    EXPECT_TRUE(LanguageName(2).IsEmpty());
}

TEST_F(StringTableTest, NarrowTextMarksWhatTheCodePageCannotHold)
{
    String expected;
    String::WideToMulti(L"Price: 5 \x20AC ", kWholeText, expected, -1, "?");
    expected.Append("?");
    EXPECT_EQ(std::string(NarrowText(2).Data()), std::string(expected.Data()));
}

TEST_F(StringTableTest, LookupLeavesTheTableAsItIs)
{
    Text(0);
    SetPlaceholderValues(String(L"Other"), String(), String());
    EXPECT_EQ(Wide(Text(0)), L"Welcome to Other, , in ");
}

TEST(StringTableLanguage, LastEnglishWinsElseTheFirst)
{
    ResetStringTable(3, 1);
    SetLanguageName(0, String(L"English"));
    SetLanguageName(1, String(L"english"));
    SetLanguageName(2, String(L"English"));
    FinishStringTable();
    EXPECT_EQ(CurrentLanguage(), 2);

    ResetStringTable(2, 1);
    SetLanguageName(0, String(L"Deutsch"));
    SetLanguageName(1, String(L"ENGLISH"));
    FinishStringTable();
    EXPECT_EQ(CurrentLanguage(), 0);
}

TEST(StringTablePlaceholders, OsIsTheWindowsFolder)
{
    ResetStringTable(1, 1);
    SetLocalisedString(0, 0, String(L"<OS>\\Fonts"));
    FinishStringTable();
    SetPlaceholderValues(String(), String(), WindowsFolderW());
    EXPECT_EQ(Wide(Text(0)), Wide(WindowsFolderW()) + L"\\Fonts");
}

}  // namespace
