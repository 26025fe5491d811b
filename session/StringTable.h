// The localised string table: every text the user sees is a numbered string
// in each of the product's languages, filled once from the setup script.
#pragma once

#include "core/String.h"

// Empties the table and sizes it for `languages` languages of
// `stringsPerLanguage` strings each; every text starts empty.
void ResetStringTable(int languages, int stringsPerLanguage);
// Wide texts; indices outside the table change nothing.
void SetLanguageName(int language, const String& name);
void SetLocalisedString(int number, int language, const String& text);
// Marks the table as read: the current language becomes the last one named
// exactly "English", else the first.
void FinishStringTable();
bool StringTableRead();

int LanguageCount();
const String& LanguageName(int language);  // empty outside the list
int CurrentLanguage();
void SetLanguage(int language);

// The values of "<product>", "<description>" and "<os>" (wide).
void SetPlaceholderValues(const String& product, const String& description, const String& windowsFolder);
// Replaces the three placeholders in a wide text, ignoring case.
void ReplacePlaceholders(String& text);

// The banner text of the banner-style pages (not numbered), with its
// placeholders replaced when it was set.
void SetBannerText(const String& text);
const String& BannerText();

// The uninstaller's restore of an entry of the "[Strings]" record: numbers
// 1 to 1000 go to language 0 (the table grows to hold them), 999 is the
// banner text, any other number is ignored. The text is UTF-8.
void RestoreStringEntry(int number, const char* utf8Text);

// Text of the current language with the placeholders replaced; empty when
// the number or the language has no entry.
String Text(int number);
// The same in the ANSI code page, "?" for characters it cannot hold.
String NarrowText(int number);
