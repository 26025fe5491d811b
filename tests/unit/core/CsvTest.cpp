/*
 * Checks the CSV functions in both directions: quoting fields, writing records, splitting a line
 * and reading records from a text. Most cases are tables of inputs and expected results, with
 * field lists turned into one string joined by "|" for comparison. Reading works on a text plus a
 * position owned by the caller; ReadCsvRecord moves the position past the record it returns and
 * yields false when nothing is left. Flags must agree between writer and reader, since CsvEscapes
 * changes what a backslash means on both sides.
 */
#include "core/Array.h"
#include "core/Csv.h"
#include "core/Vector.h"
#include "tests/unit/core/CollectionTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Quoted(const char* text, int flags)
{
    return Narrow(QuoteCsvField(String(text), flags));
}

// Writes into an empty sink, so the result is one record including its line end.
std::string Record(std::initializer_list<const char*> values, int flags = 0, char separator = ',',
                   const char* lineEnd = "\r\n")
{
    String sink;
    WriteCsvRecord(sink, MakeTexts<Array<String>>(values), flags, separator, lineEnd);
    return Narrow(sink);
}

// Every record of the text, its fields joined by "|", records by " / ".
std::string ReadAll(const char* text, int flags = 0, const char* separators = ",")
{
    String stream(text);
    String line;
    Array<String> fields;
    std::string records;
    int position = 0;
    // The loop ends through the return value alone; the position is carried from call to call, and
    // fields holds the current record, not a growing list.
    while (ReadCsvRecord(stream, position, line, flags, separators, &fields)) {
        if (!records.empty())
            records += " / ";
        records += Joined(fields);
    }
    return records;
}

}  // namespace

TEST(CsvTest, QuoteCsvFieldQuotesOnlyWhereNeeded)
{
    struct Case {
        const char* text;
        int flags;
        const char* field;
    };
    // Comma, semicolon, tab and | all lead to quotes, whichever separator is used later, because
    // the function is not told the separator. Blanks at either end and a leading apostrophe do so
    // too. With CsvEscapes a line break turns into the letters \r\n, and quotes are no longer
    // needed.
    const Case cases[] = {
        {"plain", 0, "plain"},
        {"", 0, ""},
        {"a,b", 0, "\"a,b\""},
        {"say \"hi\"", 0, "\"say \"\"hi\"\"\""},
        {"tab\there", 0, "\"tab\there\""},
        {"two\r\nlines", 0, "\"two\r\nlines\""},
        {"semi;colon", 0, "\"semi;colon\""},
        {"pi|pe", 0, "\"pi|pe\""},
        {" leading", 0, "\" leading\""},
        {"trailing ", 0, "\"trailing \""},
        {"'apostrophe", 0, "\"'apostrophe\""},
        {"inner blank", 0, "inner blank"},
        {"C:\\dir", 0, "C:\\dir"},
        {"C:\\dir", CsvEscapes, "C:\\\\dir"},
        {"two\r\nlines", CsvEscapes, "two\\r\\nlines"},
        {"x", CsvAlwaysQuote, "\"x\""},
        {"", CsvAlwaysQuote, "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Quoted(c.text, c.flags), c.field) << c.text << " with " << c.flags;
}

TEST(CsvTest, TheWideFormKeepsLineBreaksAndQuotesThem)
{
    String text(L"C:\\dir\r\nnext");
    // Unlike the narrow form, the wide one doubles the backslash under CsvEscapes but leaves the
    // line break as it is, so the field still needs quotes.
    EXPECT_EQ(Wide(QuoteCsvFieldW(text, CsvEscapes)), L"\"C:\\\\dir\r\nnext\"");
    EXPECT_EQ(Wide(QuoteCsvFieldW(String(L"plain"), 0)), L"plain");
}

TEST(CsvTest, WriteCsvRecordJoinsTheQuotedFields)
{
    EXPECT_EQ(Record({}), "");
    // A lone empty field is written as a pair of quotes, because the reader skips an empty line
    // and the record would be lost. Among other fields an empty one stays bare, and a record
    // without fields writes nothing, not even a line end.
    EXPECT_EQ(Record({""}), "\"\"\r\n");
    EXPECT_EQ(Record({"a", "", "b"}), "a,,b\r\n");
    EXPECT_EQ(Record({"x", "a,b", "y"}), "x,\"a,b\",y\r\n");
    EXPECT_EQ(Record({"a;b", "c"}, 0, ';', "\n"), "\"a;b\";c\n");
}

TEST(CsvTest, WriteCsvLineWritesTheTextsUpToTheNull)
{
    String sink("head\r\n");
    // The null pointer ends the argument list and must not be left out. The empty text before it
    // is a real field, which is why the line ends in a comma.
    WriteCsvLine(sink, 0, "C:\\x.exe", "2", "say \"hi\"", "", nullptr);
    EXPECT_EQ(Narrow(sink), "head\r\nC:\\x.exe,2,\"say \"\"hi\"\"\",\r\n");
}

TEST(CsvTest, FieldsSurviveWritingAndReading)
{
    // Chosen to collide with the syntax. "a\\nb" is a backslash followed by the letter n and must
    // not come back as a line break, with or without CsvEscapes.
    const char* values[] = {"comma, inside", "quote \" inside",
                            "line\r\nbreak", "C:\\dir\\",
                            " blanks ",      "",
                            "a\\nb",         "\"",
                            "\\\"",          "last"};
    for (int flags : {0, CsvEscapes}) {
        Array<String> written;
        for (const char* value : values)
            written.AddCopy(String(value));
        String stream;
        WriteCsvRecord(stream, written, flags);
        // The second record shows that the position ends up exactly behind the first, even though
        // that one contains a quoted line break when written without escapes.
        WriteCsvRecord(stream, MakeTexts<Array<String>>({"second"}), flags);

        int position = 0;
        String line;
        Array<String> read;
        ASSERT_TRUE(ReadCsvRecord(stream, position, line, flags, ",", &read)) << flags;
        EXPECT_EQ(Joined(read), Joined(written)) << "flags " << flags;
        // The joined text alone is not enough: no field and one empty field both join to an empty
        // string.
        EXPECT_EQ(read.Count(), written.Count());
        ASSERT_TRUE(ReadCsvRecord(stream, position, line, flags, ",", &read));
        EXPECT_EQ(Joined(read), "second");
        EXPECT_FALSE(ReadCsvRecord(stream, position, line, flags, ",", &read));
    }
}

TEST(CsvTest, EscapedRecordsStayOnOneLine)
{
    String stream;
    WriteCsvRecord(stream, MakeTexts<Array<String>>({"a\r\nb", "C:\\dir"}), CsvEscapes);
    EXPECT_EQ(Narrow(stream), "a\\r\\nb,C:\\\\dir\r\n");
}

TEST(CsvTest, BlanksAroundAQuotedFieldAreDropped)
{
    // The blanks here lie outside the quotes; the ones inside quotes are kept, as the round trip
    // of " blanks " shows.
    EXPECT_EQ(ReadAll("x, \"a,b\" ,y"), "x|a,b|y");
}

TEST(CsvTest, AQuotedLineBreakContinuesTheRecord)
{
    EXPECT_EQ(ReadAll("\"first\r\nsecond\",z\r\nnext\r\n"), "first\r\nsecond|z / next");
}

TEST(CsvTest, EmptyLinesAndWithTheFlagCommentsAreSkipped)
{
    EXPECT_EQ(ReadAll("\r\n\r\n# note, here\r\na\n\nb\r\n", CsvComments), "a / b");
    // Without CsvComments the # line is ordinary data and is split at its comma.
    EXPECT_EQ(ReadAll("# note, here\r\na", 0), "# note|here / a");
    EXPECT_EQ(ReadAll("\r\n\n"), "");
}

TEST(CsvTest, TheComplementaryBreakIsConsumedWithTheRecord)
{
    struct Case {
        const char* text;
        int position;
    };
    // A break takes in a following character only if it is the other one of CR and LF: "a\r\nb"
    // and "a\n\rb" end at 3, but "a\n\nb" at 2. In the last case the second pair is left as an
    // empty line for the next call. BlockFile::ReadLine differs here and counts LF CR as two
    // breaks.
    const Case cases[] = {
        {"a\r\nb", 3}, {"a\n\rb", 3}, {"a\n\nb", 2}, {"a\r\rb", 2}, {"a", 1}, {"a\r\n\r\nb", 3},
    };
    for (const Case& c : cases) {
        String line;
        int position = 0;
        ASSERT_TRUE(ReadCsvRecord(String(c.text), position, line, 0));
        EXPECT_EQ(Narrow(line), "a");
        EXPECT_EQ(position, c.position) << c.text;
    }
}

TEST(CsvTest, WithoutSeparatorsTheRecordIsReturnedAsItStands)
{
    String stream("k, \"v\"\r\n");
    String line;
    int position = 0;
    // With no separators and no list passed, the line keeps its quotes and blanks and loses just
    // its line end.
    ASSERT_TRUE(ReadCsvRecord(stream, position, line, 0));
    EXPECT_EQ(Narrow(line), "k, \"v\"");
}

TEST(CsvTest, WideRecordsAreReadInCodeUnits)
{
    String stream(L"\"a,\r\nb\",c\r\n\x00e9t\x00e9");
    String line;
    // A Vector is passed here where the other tests use an Array, so the reader has to fill
    // either.
    Vector<String> fields;
    int position = 0;
    ASSERT_TRUE(ReadCsvRecord(stream, position, line, CsvWide, ",", &fields));
    ASSERT_EQ(fields.Count(), 2);
    EXPECT_EQ(Wide(fields.At(0)), L"a,\r\nb");
    EXPECT_EQ(Wide(fields.At(1)), L"c");
    // The first record has 11 code units: 7 for the quoted field, then the comma, the c, CR and
    // LF. A position counted in bytes would be 22.
    EXPECT_EQ(position, 11);
    ASSERT_TRUE(ReadCsvRecord(stream, position, line, CsvWide, ",", &fields));
    EXPECT_EQ(Wide(fields.At(0)), L"\x00e9t\x00e9");
}

TEST(CsvTest, SplitCsvLineFieldRules)
{
    struct Case {
        const char* text;
        const char* separators;
        int flags;
        const char* fields;
        int count;
    };
    // A trailing separator adds an empty field, so "a,b," has 3 and "," has 2, while an empty line
    // has none. The separators form a set of characters, of which any one splits. Under CsvEscapes
    // a backslash protects a quote or comma, and before a letter without a meaning, as in \q, it
    // is simply dropped.
    const Case cases[] = {
        {"a,b,", ",", 0, "a|b|", 3},
        {"a,,b", ",", 0, "a||b", 3},
        {"", ",", 0, "", 0},
        {",", ",", 0, "|", 2},
        {"  a  ,  b", ",", 0, "a|b", 2},
        {"a;b,c", ";,", 0, "a|b|c", 3},
        {"\"x\"\"y\",z", ",", 0, "x\"y|z", 2},
        {"\"a\\\",b\",c", ",", CsvEscapes, "a\",b|c", 2},
        {"a\\,b,c", ",", CsvEscapes, "a,b|c", 2},
        {"\\n\\r\\q", ",", CsvEscapes,
         "\n\r"
         "q",
         1},
        {"\\n", ",", 0, "\\n", 1},
    };
    for (const Case& c : cases) {
        // The old entry shows that splitting replaces the list instead of adding to it.
        Array<String> fields = MakeTexts<Array<String>>({"stale"});
        EXPECT_EQ(SplitCsvLine(String(c.text), fields, c.separators, c.flags), c.count) << c.text;
        EXPECT_EQ(Joined(fields), c.fields) << c.text;
    }
}

TEST(CsvTest, Utf8FieldsAreDeliveredAsUtf16)
{
    Array<String> fields;
    // The separator and the quotes are found in UTF-8 input, where bytes of longer characters
    // cannot be mistaken for them. The fields come out as UTF-16: the bytes C3 A9 become the
    // single unit 00E9.
    ASSERT_EQ(SplitCsvLine(String("caf\xC3\xA9,\"\xE2\x82\xAC 5\""), fields, ",", CsvUtf8), 2);
    EXPECT_EQ(Wide(fields.At(0)), L"caf\x00e9");
    EXPECT_EQ(Wide(fields.At(1)), L"\x20ac 5");
}
