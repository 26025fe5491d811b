// Comma-separated records: the format of the installer's and uninstaller's
// list-valued data. A record is one line of fields; a field may be enclosed
// in double quotes, inside which a doubled quote is one quote and separators
// and line breaks are ordinary characters. With CsvEscapes a backslash
// protects the next character and \n, \r stand for LF and CR.
#pragma once

#include "core/Collection.h"
#include "core/String.h"

constexpr int CsvComments = 0x1;      // reading: a record starting with '#' is skipped
constexpr int CsvWide = 0x4;          // the record is UTF-16, not narrow
constexpr int CsvEscapes = 0x8;       // backslash escapes
constexpr int CsvUtf8 = 0x10;         // splitting: narrow fields are UTF-8, delivered as UTF-16
constexpr int CsvAlwaysQuote = 0x20;  // writing: every field is enclosed in quotes

// One field prepared for writing: quotes doubled; with CsvEscapes backslashes
// doubled and (narrow form only) CR and LF written as \r and \n; enclosed in
// quotes with CsvAlwaysQuote, when it holds any of ,"<TAB><CR><LF>;| or
// starts with a blank or an apostrophe or ends with a blank.
String QuoteCsvField(const String& text, int flags);
String QuoteCsvFieldW(const String& text, int flags);

// Appends the values as one record: nothing for no values, "" for a single
// empty value; then the line end. With CsvWide the values, and what is
// appended, are UTF-16.
void WriteCsvRecord(String& sink, const Collection<String>& values, int flags, char separator = ',',
                    const char* lineEnd = "\r\n");

// Appends the narrow texts up to a null pointer as one record separated by
// commas and ended with "\r\n".
void WriteCsvLine(String& sink, int flags, const char* first, ...);

// Reads the next record of stream from position (bytes, or with CsvWide
// code units) on: skips empty lines (and with CsvComments the records that
// start with '#'), collects up to a line break outside quotes and consumes
// the complementary break character after it. The record goes to line and,
// when separators are given, is split into fields. False at the end.
bool ReadCsvRecord(const String& stream, int& position, String& line, int flags,
                   const char* separators = nullptr, Collection<String>* fields = nullptr);

// Splits one record into fields (the previous content of fields is dropped)
// at any of the separator characters; a separator at the very end gives a
// final empty field. Returns the number of fields.
int SplitCsvLine(const String& text, Collection<String>& fields, const char* separators = ",", int flags = 0);
