// The search engine over raw character buffers, for narrow and wide text.
#include "core/TextSearch.h"

#include <cwchar>
#include <string>

#include "core/CharClass.h"
#include "core/String.h"
#include "core/Wildcard.h"
#include "core/Win32.h"

namespace {

// Goes through the unsigned type of the same width, so that a negative char does not turn into a
// huge value: -28 becomes 228.
template <class Ch>
unsigned Unit(Ch c)
{
    return static_cast<std::make_unsigned_t<Ch>>(c);
}

template <class Ch>
int Measure(const Ch* text)
{
    return static_cast<int>(std::char_traits<Ch>::length(text));
}

// Index of the quote that closes the one at open, or length when none does.
template <class Ch>
int ClosingQuote(const Ch* text, int length, int open)
{
    int i = open + 1;
    while (i < length && text[i] != Ch('"'))
        ++i;
    return i;
}

// '?' is a mark in the pattern only; a '?' in the text is an ordinary character.
template <class Ch>
bool UnitsMatch(unsigned textUnit, unsigned patternUnit, int flags)
{
    if (textUnit == patternUnit)
        return true;
    if ((flags & FindAnyCharMark) && patternUnit == '?')
        return true;
    return (flags & FindNoCase) && ToLowerAsciiChar(textUnit) == ToLowerAsciiChar(patternUnit);
}

// Does not check bounds: the caller must make sure that patternLength characters are left at text.
template <class Ch>
bool MatchesAt(const Ch* text, const Ch* pattern, int patternLength, int flags)
{
    for (int i = 0; i < patternLength; ++i)
        if (!UnitsMatch<Ch>(Unit(text[i]), Unit(pattern[i]), flags))
            return false;
    return true;
}

// Looks only at the neighbours on both sides of the match, not at the match itself. The start and
// the end of the text count as word boundaries.
template <class Ch>
bool IsWholeWord(const Ch* text, int length, int pos, int matchLength, int flags)
{
    const bool high = flags & FindHighWordChars;
    if (pos > 0 && IsWordChar(Unit(text[pos - 1]), high))
        return false;
    const int end = pos + matchLength;
    return end >= length || !IsWordChar(Unit(text[end]), high);
}

template <class Ch>
bool InSet(unsigned unit, const Ch* set, int setLength)
{
    for (int i = 0; i < setLength; ++i)
        if (Unit(set[i]) == unit)
            return true;
    return false;
}

// Whether the pattern can hit at pos under the flags (set, or text pattern).
template <class Ch>
bool HitAt(const Ch* text, int length, const Ch* pattern, int patternLength, int pos, int flags)
{
    // The set is not folded, so without case both forms of the text's character are looked up: 'a'
    // hits the set "A" through its upper form. FindWholeWord has no effect on sets.
    if (flags & FindCharSet) {
        const unsigned unit = Unit(text[pos]);
        return InSet(unit, pattern, patternLength) ||
               ((flags & FindNoCase) && (InSet(ToLowerAsciiChar(unit), pattern, patternLength) ||
                                         InSet(ToUpperAsciiChar(unit), pattern, patternLength)));
    }
    if (!MatchesAt(text + pos, pattern, patternLength, flags))
        return false;
    return !(flags & FindWholeWord) || IsWholeWord(text, length, pos, patternLength, flags);
}

// Plain (non-wildcard) search; returns the start of the hit or -1.
template <class Ch>
int FindPlain(const Ch* text, int length, const Ch* pattern, int patternLength, int start, int flags)
{
    const int hitLength = (flags & FindCharSet) ? 1 : patternLength;
    // The last position where a hit still fits: 10 characters and a pattern of 3 give 7. Staying
    // at or below it is what keeps MatchesAt within the text. It is negative when the text is
    // shorter than the pattern.
    const int last = length - hitLength;
    if (patternLength <= 0 || last < 0)
        return -1;
    if (!(flags & FindBackward)) {
        for (int pos = start < 0 ? 0 : start; pos <= last; ++pos) {
            // The jump lands on the closing quote and the loop's increment goes past it. The quote
            // is skipped before it is tested, so no hit can begin with one. The search takes its
            // start to be outside quotes.
            if ((flags & FindSkipQuoted) && text[pos] == Ch('"')) {
                pos = ClosingQuote(text, length, pos);
                continue;
            }
            if (HitAt(text, length, pattern, patternLength, pos, flags))
                return pos;
        }
        return -1;
    }
    // A start beyond the end means the last possible position; a negative one finds nothing.
    if (start > last)
        start = last;
    if (start < 0)
        return -1;
    if (flags & FindSkipQuoted) {
        // Which sections are quoted is known only from the front: walk
        // forwards and keep the last hit at or before start.
        int found = -1;
        // Clearing FindBackward sends the inner calls through the forward branch, so the recursion
        // is one level deep. Going on at pos + 1 is still outside quotes, because a hit never
        // starts on a quote.
        for (int pos = FindPlain(text, length, pattern, patternLength, 0, flags & ~FindBackward);
             pos >= 0 && pos <= start;
             pos = FindPlain(text, length, pattern, patternLength, pos + 1, flags & ~FindBackward))
            found = pos;
        return found;
    }
    for (int pos = start; pos >= 0; --pos)
        if (HitAt(text, length, pattern, patternLength, pos, flags))
            return pos;
    return -1;
}

// to is exclusive, so a break exactly at to is not reported. MatchWildcard relies on this when a
// trailing star ends at a line break.
template <class Ch>
int FirstLineBreak(const Ch* text, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (IsLineBreak(Unit(text[i])))
            return i;
    return -1;
}

// Finds the portions in order; the text between two of them may not hold a
// line break unless FindWildcardLines is set. A leading '*' starts the match
// at the search position, a trailing one runs to the end of the line (or of
// the text).
template <class Ch>
bool MatchWildcard(const Ch* text, int length, WildcardPortions& portions, int start, int flags,
                   TextMatch& match)
{
    // The other flags are not passed on: portions are searched forwards, as text and without
    // regard to word boundaries.
    const int portionFlags = flags & (FindNoCase | FindAnyCharMark | FindSkipQuoted);
    const bool acrossLines = flags & FindWildcardLines;
    const int count = portions.Count();
    int from = start < 0 ? 0 : start;
    // from may equal length, so that a leading star can still match the empty rest at the end of
    // the text.
    while (from <= length) {
        // Stays or becomes -1 when an attempt is broken off, which sends the outer loop round
        // again from the new start.
        int end = -1;
        for (int i = 0; i < count; ++i) {
            WildcardA_Portion& portion = portions[i];
            const Ch* piece = reinterpret_cast<const Ch*>(portion.text.Data());
            const int pieceLength = portion.text.Length() / static_cast<int>(sizeof(Ch));
            const int searchFrom = i == 0 ? from : end;
            int hit;
            if (pieceLength > 0) {
                hit = FindPlain(text, length, piece, pieceLength, searchFrom, portionFlags);
                // Ends the whole search, as a later start would only have a shorter rest of the
                // text to look through.
                if (hit < 0)
                    return false;
            } else if (i == 0) {
                hit = searchFrom;
            } else {
                // An empty portion after the first can only be the last, left by a trailing star,
                // since "**" is a literal star. It is placed at the line break or at the end of
                // the text.
                const int lineBreak = acrossLines ? -1 : FirstLineBreak(text, searchFrom, length);
                hit = lineBreak < 0 ? length : lineBreak;
            }
            // Pattern "a*c" on "ab", LF, "ac": 'a' hits at 0 and 'c' at 4, but the break at 2 lies
            // between them. The search restarts at 3 and matches 2 characters there. Each restart
            // moves from past a line break, so the loop ends.
            if (i > 0 && !acrossLines) {
                const int lineBreak = FirstLineBreak(text, end, hit);
                if (lineBreak >= 0) {
                    end = -1;
                    from = lineBreak + 1;
                    break;
                }
            }
            // The hits are left in the caller's portions, where ReplaceEngine picks them up to
            // copy the text matched by the stars. They are complete only when the result is true.
            portion.hit.position = hit;
            portion.hit.length = pieceLength;
            end = hit + pieceLength;
        }
        if (end >= 0) {
            match.position = portions[0].hit.position;
            match.length = end - match.position;
            return true;
        }
    }
    return false;
}

// Portions passed in must already be cut from this same pattern, as they are used without a check.
// With null they are cut here for the one search. match is written only on success.
template <class Ch>
bool Match(const Ch* text, int length, const Ch* pattern, int patternLength, int start, int flags,
           TextMatch& match, WildcardPortions* portions)
{
    if (!pattern)
        return false;
    if (patternLength == kWholeText)
        patternLength = Measure(pattern);
    if (patternLength <= 0)
        return false;
    // Tested before the plain search, so FindWildcard takes precedence over FindCharSet and
    // FindBackward.
    if (flags & FindWildcard) {
        WildcardPortions own;
        if (!portions) {
            portions = &own;
            SplitWildcardPattern(pattern, patternLength, own);
        }
        return MatchWildcard(text, length, *portions, start, flags, match);
    }
    const int pos = FindPlain(text, length, pattern, patternLength, start, flags);
    if (pos < 0)
        return false;
    match.position = pos;
    match.length = (flags & FindCharSet) ? 1 : patternLength;
    return true;
}

// For "lo" in "hello" the result is 3, or 5 with FindReturnEnd. A miss is -1 either way.
template <class Ch>
int Find(const Ch* text, int length, const Ch* pattern, int patternLength, int start, int flags)
{
    TextMatch match;
    if (!Match(text, length, pattern, patternLength, start, flags, match, nullptr))
        return -1;
    return (flags & FindReturnEnd) ? match.position + match.length : match.position;
}

template <class Ch>
bool CharMatches(Ch textChar, Ch c, int flags)
{
    return textChar == c ||
           ((flags & FindNoCase) && ToLowerAsciiChar(Unit(textChar)) == ToLowerAsciiChar(Unit(c)));
}

template <class Ch>
int FindChar(const Ch* text, int length, Ch c, int start, int flags)
{
    // The character is tested before quotes are skipped, so a search for '"' itself finds the
    // opening quote, unlike in FindPlain.
    for (int i = start < 0 ? 0 : start; i < length; ++i) {
        if (CharMatches(text[i], c, flags))
            return i;
        if ((flags & FindSkipQuoted) && text[i] == Ch('"'))
            i = ClosingQuote(text, length, i);
    }
    // Here FindReturnEnd changes the result of a miss, to length instead of -1; the position of a
    // hit stays as it is.
    return (flags & FindReturnEnd) ? length : -1;
}

template <class Ch>
int FindLastChar(const Ch* text, int length, Ch c, int start, int flags)
{
    if (start > length - 1)
        start = length - 1;
    // Quoted sections can only be told from the front, so this walks forwards and keeps the latest
    // hit up to start. A jump to a closing quote beyond start ends the loop.
    if (flags & FindSkipQuoted) {
        int found = -1;
        for (int i = 0; i <= start; ++i) {
            if (CharMatches(text[i], c, flags))
                found = i;
            else if (text[i] == Ch('"'))
                i = ClosingQuote(text, length, i);
        }
        return found;
    }
    for (int i = start; i >= 0; --i)
        if (CharMatches(text[i], c, flags))
            return i;
    return -1;
}

}  // namespace

// The public functions only fix the character type; the templates above do the work. Lengths and
// positions count characters of that type.
int FindInText(const char* text, int length, const char* pattern, int patternLength, int start, int flags)
{
    return Find(text, length, pattern, patternLength, start, flags);
}

int FindInTextW(const wchar_t* text, int length, const wchar_t* pattern, int patternLength, int start,
                int flags)
{
    return Find(text, length, pattern, patternLength, start, flags);
}

// Gives position and length, which a wildcard match needs because its length varies. FindReturnEnd
// has no effect here.
bool MatchInText(const char* text, int length, const char* pattern, int patternLength, int start, int flags,
                 TextMatch& match, WildcardPortions* portions)
{
    return Match(text, length, pattern, patternLength, start, flags, match, portions);
}

bool MatchInTextW(const wchar_t* text, int length, const wchar_t* pattern, int patternLength, int start,
                  int flags, TextMatch& match, WildcardPortions* portions)
{
    return Match(text, length, pattern, patternLength, start, flags, match, portions);
}

int FindCharInText(const char* text, int length, char c, int start, int flags)
{
    return FindChar(text, length, c, start, flags);
}

int FindCharInTextW(const wchar_t* text, int length, wchar_t c, int start, int flags)
{
    return FindChar(text, length, c, start, flags);
}

int FindLastCharInText(const char* text, int length, char c, int start, int flags)
{
    return FindLastChar(text, length, c, start, flags);
}

int FindLastCharInTextW(const wchar_t* text, int length, wchar_t c, int start, int flags)
{
    return FindLastChar(text, length, c, start, flags);
}

// Both texts must hold n characters, as a zero does not stop the loop. Going through unsigned char
// puts bytes from 0x80 up after ASCII.
int CompareTextNoCase(const char* a, const char* b, int n)
{
    for (int i = 0; i < n; ++i) {
        const unsigned x = ToLowerAsciiChar(static_cast<unsigned char>(a[i]));
        const unsigned y = ToLowerAsciiChar(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

int CompareTextNoCaseW(const wchar_t* a, int an, const wchar_t* b, int bn)
{
    const int result = CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE | SORT_STRINGSORT, a, an, b, bn);
    // CompareStringW returns 1, 2 or 3 for less, equal and greater, and 0 on failure. Subtracting
    // CSTR_EQUAL, which is 2, gives -1, 0 or 1.
    if (result != 0)
        return result - CSTR_EQUAL;
    // The system refused: fold the Latin-1 letters ourselves.
    const int n = an < bn ? an : bn;
    for (int i = 0; i < n; ++i) {
        const unsigned x = ToLowerLatin1(a[i]);
        const unsigned y = ToLowerLatin1(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With an equal common part the shorter text comes first: "ab" against "ABC" compares 2
    // characters and gives -1.
    return an == bn ? 0 : (an < bn ? -1 : 1);
}
