/*
 * Turns the stored bytes of a document into text that an edit control can take. IsRichDocument
 * decides which of the two conversions applies: RichDocument keeps the bytes and edits them in
 * place, while PlainDocument first finds the encoding and converts to wide text. Both take
 * placeholder values from ReplacePlaceholders, so a value reads the same in either form.
 */
#include "ui/DocumentText.h"

#include "core/Win32.h"
#include "session/StringTable.h"

#include <cstring>

namespace {

const char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr int kUtf8MarkLength = 3;
const wchar_t* const kPlaceholders[] = {L"<product>", L"<description>", L"<os>"};

bool StartsWithUtf8Mark(const String& bytes)
{
    return bytes.StartsWith(kUtf8Mark, kUtf8MarkLength);
}

String RichCharacters(const String& wide)
{
    String rich;
    for (int i = 0; i < wide.LengthW(); ++i) {
        const wchar_t c = wide.AtW(i);
        if (c == L'\\' || c == L'{' || c == L'}') {
            rich.AppendChar('\\');
            rich.AppendChar(static_cast<char>(c));
        } else if (c >= 0x20 && c < 0x7F) {
            rich.AppendChar(static_cast<char>(c));
        } else {
            rich.AppendFormat("\\u%d?", static_cast<int>(static_cast<short>(c)));
        }
    }
    return rich;
}

bool Utf8ToWide(const char* text, int length, String& wide)
{
    // MultiByteToWideChar reports failure for length 0, yet a file holding only the mark is valid
    // and empty.
    if (length == 0)
        return true;
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, length, nullptr, 0);
    if (units <= 0)
        return false;
    wide.SetLengthW(units);
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, length, wide.PtrAtW(0), units);
    return true;
}

}  // namespace

bool IsRichDocument(const String& bytes)
{
    const int skip = StartsWithUtf8Mark(bytes) ? kUtf8MarkLength : 0;
    return bytes.Mid(skip).StartsWith("{\\rtf", 5);
}

String RichDocument(const String& bytes)
{
    String rich = bytes.Mid(StartsWithUtf8Mark(bytes) ? kUtf8MarkLength : 0);
    for (const wchar_t* placeholder : kPlaceholders) {
        String value(placeholder);
        ReplacePlaceholders(value);
        String narrowPlaceholder;
        String::WideToMulti(placeholder, kWholeText, narrowPlaceholder, CP_UTF8);
        rich.ReplaceAll(narrowPlaceholder.Data(), RichCharacters(value).Data(), nullptr, FindNoCase);
    }
    return rich;
}

String PlainDocument(const String& bytes)
{
    String wide;
    if (bytes.Length() >= 2 && static_cast<unsigned char>(bytes.At(0)) == 0xFF &&
        static_cast<unsigned char>(bytes.At(1)) == 0xFE) {
        // An odd last byte is dropped: 11 bytes less the mark leave 9, of which 8 are used.
        wide.Assign(bytes.Data() + 2, (bytes.Length() - 2) & ~1);
    } else if (!StartsWithUtf8Mark(bytes) ||
               !Utf8ToWide(bytes.Data() + kUtf8MarkLength, bytes.Length() - kUtf8MarkLength, wide)) {
        const int skip = StartsWithUtf8Mark(bytes) ? kUtf8MarkLength : 0;
        String::MultiToWide(bytes.Data() + skip, bytes.Length() - skip, wide);
    }
    // Placeholders go first so that line breaks inside their values are normalised too.
    ReplacePlaceholders(wide);
    wide.NormalizeLineBreaksW();
    return wide;
}
