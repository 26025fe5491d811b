/*
 * Keeps the localised strings, the placeholder values and the banner text in one process-wide
 * table. It is filled either in one go, with ResetStringTable, the setters and then
 * FinishStringTable, or entry by entry through RestoreStringEntry. Numbered strings are stored
 * with their placeholders, which Text replaces at each reading, whereas SetBannerText replaces
 * them once when the banner is set.
 */
#include "session/StringTable.h"

#include "core/Vector.h"
#include "core/Win32.h"

namespace {

// The texts form one flat array with a row per string and a column per language: with 3 languages,
// string 2 in language 1 is entry 2 * 3 + 1 = 7.
struct StringTable {
    Vector<String> languageNames;
    Vector<String> texts;  // string by string, each in every language
    int stringsPerLanguage = 0;
    int currentLanguage = 0;
    bool read = false;
    String product;
    String description;
    String windowsFolder;
    String banner;
};

StringTable& Table()
{
    static StringTable table;
    return table;
}

bool InRange(int index, int count)
{
    return index >= 0 && index < count;
}

}  // namespace

void ResetStringTable(int languages, int stringsPerLanguage)
{
    StringTable& table = Table();
    // One negative count makes both zero, so the product below cannot go negative and the two
    // dimensions stay consistent.
    if (languages < 0 || stringsPerLanguage < 0)
        languages = stringsPerLanguage = 0;
    table.languageNames = Vector<String>(languages);
    table.texts = Vector<String>(languages * stringsPerLanguage);
    table.stringsPerLanguage = stringsPerLanguage;
    table.currentLanguage = 0;
    table.read = false;
}

void SetLanguageName(int language, const String& name)
{
    StringTable& table = Table();
    if (InRange(language, table.languageNames.Count()))
        table.languageNames.At(language) = name;
}

void SetLocalisedString(int number, int language, const String& text)
{
    StringTable& table = Table();
    // Both indices are tested one by one, because a language beyond the row would land on the text
    // of the next string.
    if (InRange(number, table.stringsPerLanguage) && InRange(language, table.languageNames.Count()))
        table.texts.At(number * table.languageNames.Count() + language) = text;
}

void FinishStringTable()
{
    StringTable& table = Table();
    table.currentLanguage = 0;
    for (int language = 0; language < table.languageNames.Count(); ++language) {
        if (table.languageNames.At(language).EqualsW(L"English"))
            table.currentLanguage = language;
    }
    table.read = true;
}

bool StringTableRead()
{
    return Table().read;
}

int LanguageCount()
{
    return Table().languageNames.Count();
}

const String& LanguageName(int language)
{
    // The caller gets a reference, so a miss needs an empty String that outlives the call.
    static const String none;
    StringTable& table = Table();
    return InRange(language, table.languageNames.Count()) ? table.languageNames.At(language) : none;
}

int CurrentLanguage()
{
    return Table().currentLanguage;
}

void SetLanguage(int language)
{
    StringTable& table = Table();
    if (InRange(language, table.languageNames.Count()))
        table.currentLanguage = language;
}

void SetPlaceholderValues(const String& product, const String& description, const String& windowsFolder)
{
    StringTable& table = Table();
    table.product = product;
    table.description = description;
    table.windowsFolder = windowsFolder;
}

void ReplacePlaceholders(String& text)
{
    StringTable& table = Table();
    // The order matters for nested placeholders: a description that contains "<os>" has it
    // replaced by the last step, while one that contains "<product>" keeps it.
    text.ReplaceAllW(L"<product>", table.product.DataW(), nullptr, FindNoCase);
    text.ReplaceAllW(L"<description>", table.description.DataW(), nullptr, FindNoCase);
    text.ReplaceAllW(L"<os>", table.windowsFolder.DataW(), nullptr, FindNoCase);
}

void SetBannerText(const String& text)
{
    String banner = text;
    ReplacePlaceholders(banner);
    Table().banner.Take(banner);
}

const String& BannerText()
{
    return Table().banner;
}

void RestoreStringEntry(int number, const char* utf8Text)
{
    constexpr int kBannerEntry = 999;
    constexpr int kLastEntry = 1000;
    if (number < 1 || number > kLastEntry)
        return;
    String text;
    String::MultiToWide(utf8Text, kWholeText, text, CP_UTF8);
    // Stored as it comes, without the placeholder replacement that SetBannerText does, and without
    // growing the table.
    if (number == kBannerEntry) {
        Table().banner.Take(text);
        return;
    }
    StringTable& table = Table();
    // With no language the row length below would be 0 and the table could not hold the text.
    if (table.languageNames.Count() == 0)
        table.languageNames.SetCount(1);
    const int languages = table.languageNames.Count();
    // String 0 has a row too, so restoring number 12 into an empty table makes 13 rows. The row
    // length does not change, which keeps the index of each existing text the same.
    if (number >= table.stringsPerLanguage) {
        table.stringsPerLanguage = number + 1;
        table.texts.SetCount(table.stringsPerLanguage * languages);
    }
    table.texts.At(number * languages).Take(text);
}

String Text(int number)
{
    StringTable& table = Table();
    const int languages = table.languageNames.Count();
    if (!InRange(number, table.stringsPerLanguage) || !InRange(table.currentLanguage, languages))
        return String();
    // Works on a copy, so the stored text keeps its placeholders and later values still take
    // effect.
    String text = table.texts.At(number * languages + table.currentLanguage);
    ReplacePlaceholders(text);
    return text;
}

String NarrowText(int number)
{
    String narrow;
    // The String returned by Text lives until the end of this statement, which keeps the pointer
    // valid during the conversion.
    String::WideToMulti(Text(number).DataW(), kWholeText, narrow, -1, "?");
    return narrow;
}
