/*
 * Exercises the string table through the free functions that fill, restore and read it, and checks
 * the time stamp of a status change. Table, current language and placeholder values are shared by
 * the whole process, so each table test begins by resetting the table, through FillTable or
 * directly. FillTable sets the size first, then names and strings, and sets the placeholder values
 * after finishing the table.
 */
#include "core/SystemFolders.h"
#include "core/Win32.h"
#include "session/StringTable.h"
#include "ui/StatusLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Wide(const String& s)
{
    return std::wstring(s.DataW(), s.LengthW());
}

// A table of `languages` named languages; string n of language l is
// "<name> <n>" unless set otherwise.
void FillTable(std::initializer_list<const wchar_t*> languages, int strings)
{
    ResetStringTable(static_cast<int>(languages.size()), strings);
    int language = 0;
    for (const wchar_t* name : languages) {
        SetLanguageName(language, String(name));
        for (int number = 0; number < strings; ++number)
            SetLocalisedString(number, language,
                               String((std::wstring(name) + L" " + std::to_wstring(number)).c_str()));
        ++language;
    }
    FinishStringTable();
    SetPlaceholderValues(String(L"Acme Notes"), String(L"Notes for everyone"), WindowsFolderW());
}

TEST(StringTable, LastLanguageNamedEnglishIsCurrent)
{
    // Indexes 1 and 3 both hold exactly "English", and the later one wins.
    FillTable({L"Deutsch", L"English", L"english", L"English"}, 3);
    EXPECT_EQ(CurrentLanguage(), 3);
    EXPECT_EQ(Wide(Text(2)), L"English 2");
    SetLanguage(0);
    EXPECT_EQ(Wide(Text(2)), L"Deutsch 2");
    // With four languages 9 is out of range, so the call changes nothing and language 0 stays
    // current.
    SetLanguage(9);
    EXPECT_EQ(CurrentLanguage(), 0);
}

TEST(StringTable, SingleLanguageNotNamedEnglishIsLanguageZero)
{
    FillTable({L"Fran\u00e7ais"}, 2);
    EXPECT_EQ(CurrentLanguage(), 0);
    EXPECT_EQ(LanguageCount(), 1);
}

TEST(StringTable, LookupOutsideTheTableIsEmpty)
{
    // 120 strings have the numbers 0 to 119, so 120 is the first one outside.
    FillTable({L"English"}, 120);
    EXPECT_EQ(Wide(Text(5000)), L"");
    EXPECT_EQ(Wide(Text(120)), L"");
    EXPECT_EQ(Wide(Text(-1)), L"");
    EXPECT_EQ(Wide(Text(119)), L"English 119");
}

TEST(StringTable, PlaceholdersAreReplacedWithoutCase)
{
    FillTable({L"English"}, 2);
    SetLocalisedString(1, 0, String(L"Welcome to <PRODUCT> (<Description>) in <os>"));
    EXPECT_EQ(Wide(Text(1)), L"Welcome to Acme Notes (Notes for everyone) in " + Wide(WindowsFolderW()));
}

TEST(StringTable, NarrowTextReplacesWhatTheCodePageCannotHold)
{
    FillTable({L"English"}, 1);
    SetLocalisedString(0, 0, String(L"Caf\u00e9 \u4e2d"));
    // The expected bytes are those of a Western code page such as 1252: e acute is 0xE9, and the
    // Chinese character has no byte there.
    EXPECT_STREQ(NarrowText(0).Data(), "Caf\xe9 ?");
}

TEST(StringTable, UninstallerRestoresEntriesIntoLanguageZero)
{
    ResetStringTable(0, 0);
    // Restored entries arrive as UTF-8: the bytes C3 B6 become the single character U+00F6.
    RestoreStringEntry(58, "Nicht gel\xc3\xb6scht:");
    // Number 999 sets the banner text and leaves the table entry 999 empty.
    RestoreStringEntry(999, "Banner \xe2\x82\xac");
    RestoreStringEntry(1001, "ignored");
    RestoreStringEntry(0, "ignored too");
    EXPECT_EQ(Wide(Text(58)), L"Nicht gel\u00f6scht:");
    EXPECT_EQ(Wide(BannerText()), L"Banner \u20ac");
    EXPECT_EQ(Wide(Text(999)), L"");
    EXPECT_EQ(Wide(Text(1001)), L"");
    EXPECT_EQ(Wide(Text(0)), L"");
    // 1000 is the highest number accepted. Storing it must not lose entry 58, which was restored
    // earlier.
    RestoreStringEntry(1000, "last");
    EXPECT_EQ(Wide(Text(1000)), L"last");
    EXPECT_EQ(Wide(Text(58)), L"Nicht gel\u00f6scht:");
}

TEST(StringTable, BannerTextGetsItsPlaceholdersOnce)
{
    FillTable({L"English"}, 1);
    SetBannerText(String(L"<product> Setup"));
    EXPECT_EQ(Wide(BannerText()), L"Acme Notes Setup");
}

TEST(StatusLine, RecordsTheChange)
{
    SetStatus(30);
    // The pause is longer than the usual step of the tick count, so the stamp of status 30 lies
    // before the measured span and cannot pass for that of 77.
    Sleep(50);
    std::uint32_t before = GetTickCount();
    SetStatus(77);
    std::uint32_t after = GetTickCount();
    EXPECT_EQ(CurrentStatus(), 77);
    // Unsigned differences survive a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32. A
    // stamp older than the span gives a huge difference and fails.
    EXPECT_LE(StatusChangedAt() - before, after - before);
}

}  // namespace
