#include "components/SharedFileEntry.h"

#include "core/Paths.h"

namespace {

constexpr int kMarkedUtf8 = -1;  // ToMarkedNarrow: every non-ASCII text as UTF-8

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The continuation bytes that follow a UTF-8 lead byte.
int ContinuationsOf(char lead)
{
    const unsigned char c = static_cast<unsigned char>(lead);
    return c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
}

// Whether the last byte of a UTF-8 text completes its last character,
// rather than standing after a complete one.
bool LastByteCompletesCharacter(const String& text)
{
    int continuations = 0;
    int lead = text.Length() - 1;
    while (lead > 0 && IsUtf8Continuation(text.At(lead)) && continuations < 4) {
        ++continuations;
        --lead;
    }
    return continuations > 0 && continuations == ContinuationsOf(text.At(lead));
}

}  // namespace

String SharedFileEntryText(const String& path, char marker)
{
    const int length = path.LengthW();
    const bool endsInAscii = length == 0 || path.AtW(length - 1) < 0x80;
    String entry;
    if (endsInAscii)
        entry = NarrowPath(path);
    else
        String::ToMarkedNarrow(path.DataW(), entry, kMarkedUtf8, length);
    if (marker != 0)
        entry.AppendChar(marker);
    return entry;
}

SharedFileEntry ParseSharedFileEntry(String text)
{
    SharedFileEntry entry;
    entry.comServer = text.StripSuffixChar(kSharedComServerMarker);
    entry.permanent = text.StripSuffixChar(kSharedPermanentMarker);
    const bool utf8 = text.Length() > 0 && text.At(0) == '|';
    if (!(utf8 && LastByteCompletesCharacter(text)))
        entry.typeLibrary = text.StripSuffixChar(kSharedTypeLibraryMarker);
    entry.path = WidePath(text);
    return entry;
}
