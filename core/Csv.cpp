/*
 * Writes and reads separated records, with one set of templates instantiated for bytes and for
 * UTF-16 units. Writing passes each value through QuoteField and joins the results. Reading has
 * two stages: ReadRecord finds where a record ends and copies its raw text, with quotes and
 * escapes still in place, then SplitLine cuts that text at the separators and UnquoteField undoes
 * the quoting. The stages share no state but the flags, so CsvEscapes and CsvWide have to be the
 * same for writing, reading and splitting the same data.
 */
#include "core/Csv.h"

#include "core/Array.h"

#include <cstdarg>
#include <type_traits>

namespace {

// Narrow records are read and written in bytes, wide ones in UTF-16 units.
template <typename Unit>
struct TextUnits;

template <>
struct TextUnits<char> {
    static const char* Of(const String& text) { return text.Data(); }
    static int Count(const String& text) { return text.Length(); }
    static void Append(String& text, const char* units, int n) { text.Append(units, n); }
    static void Put(String& text, char unit) { text.AppendChar(unit); }
};

template <>
struct TextUnits<wchar_t> {
    static const wchar_t* Of(const String& text) { return text.DataW(); }
    static int Count(const String& text) { return text.LengthW(); }
    static void Append(String& text, const wchar_t* units, int n) { text.AppendW(units, n); }
    static void Put(String& text, wchar_t unit) { text.AppendCharW(unit); }
};

// A zero unit is never a member, because the loop ends at the terminator of set before comparing
// it.
bool IsMember(unsigned unit, const char* set)
{
    for (; *set; ++set) {
        if (unit == static_cast<unsigned char>(*set))
            return true;
    }
    return false;
}

template <typename Unit>
bool NeedsQuotes(const String& field)
{
    const Unit* units = TextUnits<Unit>::Of(field);
    int n = TextUnits<Unit>::Count(field);
    // Leaves before units[0] and units[n - 1] are touched, which an empty field does not have.
    if (n == 0)
        return false;
    // UnquoteField trims outer blanks before it removes the quotes, so a blank at either end
    // survives only inside quotes.
    if (units[0] == ' ' || units[0] == '\'' || units[n - 1] == ' ')
        return true;
    for (int i = 0; i < n; ++i) {
        if (IsMember(static_cast<unsigned>(units[i]), ",\"\t\r\n;|"))
            return true;
    }
    return false;
}

template <typename Unit>
String QuoteField(const String& text, int flags)
{
    using Units = TextUnits<Unit>;
    // Only the narrow form replaces CR and LF. A wide field keeps them raw, and NeedsQuotes then
    // encloses it, so that ReadRecord does not end the record there.
    constexpr bool narrow = std::is_same_v<Unit, char>;
    bool escapes = flags & CsvEscapes;
    const Unit* units = Units::Of(text);
    int n = Units::Count(text);
    String field;
    for (int i = 0; i < n; ++i) {
        Unit unit = units[i];
        if (unit == '"' || (escapes && unit == '\\')) {
            Units::Put(field, unit);
            Units::Put(field, unit);
        } else if (narrow && escapes && (unit == '\r' || unit == '\n')) {
            Units::Put(field, '\\');
            Units::Put(field, unit == '\r' ? 'r' : 'n');
        } else {
            Units::Put(field, unit);
        }
    }
    // The test runs on the escaped text: a narrow line break already written as \n no longer calls
    // for quotes, while a doubled quote still does.
    if (!(flags & CsvAlwaysQuote) && !NeedsQuotes<Unit>(field))
        return field;
    String quoted;
    Units::Put(quoted, '"');
    Units::Append(quoted, Units::Of(field), Units::Count(field));
    Units::Put(quoted, '"');
    return quoted;
}

template <typename Unit>
void WriteRecord(String& sink, const Collection<String>& values, int flags, char separator,
                 const char* lineEnd)
{
    using Units = TextUnits<Unit>;
    // An empty collection appends nothing, not even the line end.
    if (values.IsEmpty())
        return;
    bool first = true;
    for (const String& value : values) {
        if (!first)
            Units::Put(sink, static_cast<unsigned char>(separator));
        // A lone empty value would otherwise leave a bare line end, which ReadRecord skips as an
        // empty line. Written as "" it comes back as one empty field.
        String field = values.Count() == 1 && value.IsEmpty()
                           ? QuoteField<Unit>(value, flags | CsvAlwaysQuote)
                           : QuoteField<Unit>(value, flags);
        Units::Append(sink, Units::Of(field), Units::Count(field));
        first = false;
    }
    // Going through unsigned char, a character above 127 widens to the code unit of the same value
    // instead of a sign-extended one.
    for (; *lineEnd; ++lineEnd)
        Units::Put(sink, static_cast<unsigned char>(*lineEnd));
}

bool IsLineBreakUnit(unsigned unit)
{
    return unit == '\r' || unit == '\n';
}
bool IsBlankUnit(unsigned unit)
{
    return unit == ' ' || unit == '\t' || unit == '\r' || unit == '\n';
}

template <typename Unit>
bool ReadRecord(const String& stream, int& position, String& line, int flags, const char* separators,
                Collection<String>* fields)
{
    const Unit* units = TextUnits<Unit>::Of(stream);
    int n = TextUnits<Unit>::Count(stream);
    int at = position < 0 ? 0 : position;
    for (;;) {
        while (at < n && IsLineBreakUnit(units[at]))
            ++at;
        // The position stays at the end, so further calls return false as well; line and fields
        // keep their old content.
        if (at >= n) {
            position = n;
            return false;
        }
        int start = at;
        bool quoted = false;
        for (; at < n && (quoted || !IsLineBreakUnit(units[at])); ++at) {
            // A doubled quote flips the state twice and so leaves it unchanged. An escaped
            // character is stepped over, so \" does not flip it at all.
            if (units[at] == '"')
                quoted = !quoted;
            else if ((flags & CsvEscapes) && units[at] == '\\' && at + 1 < n)
                ++at;
        }
        int end = at;
        // Takes CR LF or LF CR as one line end. Of two equal breaks the second stays and is
        // skipped as an empty line by the next call.
        if (at < n) {
            Unit complement = units[at] == '\r' ? '\n' : '\r';
            if (++at < n && units[at] == complement)
                ++at;
        }
        // Tested after the scan, when at already stands behind the record, so continue goes on
        // with the next one.
        if ((flags & CsvComments) && units[start] == '#')
            continue;
        position = at;
        // line must be another object than stream, because units still points into the text of
        // stream.
        line.Free();
        TextUnits<Unit>::Append(line, units + start, end - start);
        if (separators && fields)
            SplitCsvLine(line, *fields, separators, flags);
        return true;
    }
}

// Trims blanks, removes one pair of enclosing quotes, turns doubled quotes
// into single ones and (with escapes) resolves the backslash pairs.
template <typename Unit>
String UnquoteField(const Unit* units, int n, int flags)
{
    while (n > 0 && IsBlankUnit(units[n - 1]))
        --n;
    while (n > 0 && IsBlankUnit(units[0])) {
        ++units;
        --n;
    }
    // The length test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (n >= 2 && units[0] == '"' && units[n - 1] == '"') {
        ++units;
        n -= 2;
    }
    String field;
    for (int i = 0; i < n; ++i) {
        Unit unit = units[i];
        // Skips the second quote of a pair and keeps the first. A quote without a partner is
        // copied as it is.
        if (unit == '"' && i + 1 < n && units[i + 1] == '"') {
            ++i;
        } else if ((flags & CsvEscapes) && unit == '\\' && i + 1 < n) {
            unit = units[++i];
            if (unit == 'n')
                unit = '\n';
            else if (unit == 'r')
                unit = '\r';
        }
        TextUnits<Unit>::Put(field, unit);
    }
    // The conversion can come last because the bytes of a multibyte UTF-8 sequence are all above
    // 127 and cannot be mistaken for quotes or backslashes.
    if constexpr (std::is_same_v<Unit, char>) {
        if (flags & CsvUtf8) {
            String wide;
            String::MultiToWide(field.Data(), field.Length(), wide, 65001);
            return wide;
        }
    }
    return field;
}

template <typename Unit>
int SplitLine(const String& text, Collection<String>& fields, const char* separators, int flags)
{
    const Unit* units = TextUnits<Unit>::Of(text);
    int n = TextUnits<Unit>::Count(text);
    bool escapes = flags & CsvEscapes;
    int count = 0;
    auto add = [&](int start, int end) {
        fields.AddCopy(UnquoteField<Unit>(units + start, end - start, flags));
        ++count;
    };
    // text must not be an element of fields, since it is read after this.
    fields.Clear();
    int at = 0;
    while (at < n) {
        // Only spaces are skipped, since a tab may be one of the separators. The quote test below
        // needs the first real character.
        while (at < n && units[at] == ' ')
            ++at;
        int start = at;
        if (at < n && units[at] == '"') {
            // Stops on the closing quote, or at the end of the text if there is none; separators
            // in between are passed over.
            for (++at; at < n; ++at) {
                if (units[at] == '"') {
                    if (at + 1 < n && units[at + 1] == '"')
                        ++at;
                    else
                        break;
                } else if (escapes && units[at] == '\\' && at + 1 < n) {
                    ++at;
                }
            }
        }
        // Whatever follows a closing quote up to the separator still belongs to the field. For
        // "a"b the quotes then do not enclose the whole field, and UnquoteField keeps them.
        for (; at < n && !IsMember(static_cast<unsigned>(units[at]), separators); ++at) {
            if (escapes && units[at] == '\\' && at + 1 < n)
                ++at;
        }
        add(start, at);
        // Steps over the separator. If nothing follows, the loop would end without the last empty
        // field, so it is added here: "a,b," gives three fields, while an empty text gives none.
        if (at < n && ++at == n)
            add(at, at);
    }
    return count;
}

}  // namespace

// The width follows from the function called; CsvWide in flags has no effect here or in
// QuoteCsvFieldW.
String QuoteCsvField(const String& text, int flags)
{
    return QuoteField<char>(text, flags);
}

String QuoteCsvFieldW(const String& text, int flags)
{
    return QuoteField<wchar_t>(text, flags);
}

void WriteCsvRecord(String& sink, const Collection<String>& values, int flags, char separator,
                    const char* lineEnd)
{
    if (flags & CsvWide)
        WriteRecord<wchar_t>(sink, values, flags, separator, lineEnd);
    else
        WriteRecord<char>(sink, values, flags, separator, lineEnd);
}

void WriteCsvLine(String& sink, int flags, const char* first, ...)
{
    Array<String> values;
    va_list texts;
    va_start(texts, first);
    // The list must end with a null const char*, or va_arg reads past the arguments. If first is
    // null, nothing is written.
    for (const char* text = first; text; text = va_arg(texts, const char*))
        values.AddCopy(String(text));
    va_end(texts);
    // The texts are narrow, so CsvWide is masked out.
    WriteCsvRecord(sink, values, flags & ~CsvWide);
}

bool ReadCsvRecord(const String& stream, int& position, String& line, int flags, const char* separators,
                   Collection<String>* fields)
{
    if (flags & CsvWide)
        return ReadRecord<wchar_t>(stream, position, line, flags, separators, fields);
    return ReadRecord<char>(stream, position, line, flags, separators, fields);
}

int SplitCsvLine(const String& text, Collection<String>& fields, const char* separators, int flags)
{
    // A null set means a comma here, whereas in ReadCsvRecord it means that the record is not
    // split.
    if (!separators)
        separators = ",";
    if (flags & CsvWide)
        return SplitLine<wchar_t>(text, fields, separators, flags);
    return SplitLine<char>(text, fields, separators, flags);
}
