// String: tokenising and the cutting of wildcard patterns.
#include <cstring>
#include <cwchar>
#include <string>

#include "core/CharClass.h"
#include "core/String.h"
#include "core/Wildcard.h"

namespace {

void AppendUnit(String& token, char c)
{
    token.AppendChar(c);
}

void AppendUnit(String& token, wchar_t c)
{
    token.AppendCharW(c);
}

// Zero is ruled out here; it separates only through SplitAtZero. Null separators mean that no
// character is one.
template <class Ch>
bool IsSeparator(Ch c, const Ch* separators)
{
    return c != 0 && separators &&
           std::char_traits<Ch>::find(separators, std::char_traits<Ch>::length(separators), c);
}

// Run gathers characters in token_ and calls Deliver at each separator and at the end. Deliver
// tidies the token, hands it to the sink and empties it for the next. A Tokeniser is good for one
// Run, since delivered_ is not reset.
template <class Ch>
class Tokeniser {
public:
    Tokeniser(StringSink& sink, const Ch* separators, int flags)
        : sink_(sink), separators_(separators), flags_(flags)
    {
    }

    int Run(const Ch* text, int length)
    {
        bool quoted = false;
        bool separated = false;
        int i = 0;
        while (i < length) {
            const Ch c = text[i];
            // Tested first, so that an escaped quote or separator loses its meaning. The backslash
            // is dropped; one at the very end of the text is an ordinary character.
            if ((flags_ & SplitBackslashEscape) && c == Ch('\\') && i + 1 < length) {
                AppendUnit(token_, text[i + 1]);
                i += 2;
                continue;
            }
            // Between quotes nothing separates, so "a,b" in quotes stays one token. The quotes
            // themselves go into the token, where Unquote looks for them.
            if ((flags_ & SplitQuoted) && c == Ch('"'))
                quoted = !quoted;
            const int separatorLength = quoted ? 0 : SeparatorAt(text, length, i);
            if (separatorLength == 0) {
                AppendUnit(token_, c);
                ++i;
                continue;
            }
            // A doubled separator stands for one literal character: with ',' the text "a,,b" is
            // the single token "a,b".
            if ((flags_ & SplitDoubledSeparator) && IsSeparator(c, separators_) && i + 1 < length &&
                text[i + 1] == c) {
                AppendUnit(token_, c);
                i += 2;
                continue;
            }
            // The separator stays at the end of the token it closes: "a,b" gives "a," and "b".
            if (flags_ & SplitKeepSeparator)
                for (int k = 0; k < separatorLength; ++k)
                    AppendUnit(token_, text[i + k]);
            Deliver();
            separated = true;
            i += separatorLength;
        }
        // After a separator an empty rest is a token too if SplitKeepEmpty is set: "a," gives "a"
        // and an empty one. An empty text has had no separator and gives none.
        if (!token_.IsEmpty() || (separated && (flags_ & SplitKeepEmpty)))
            Deliver();
        return delivered_;
    }

private:
    // Length of the separator at i (a CR LF or LF CR pair is one), or 0.
    int SeparatorAt(const Ch* text, int length, int i) const
    {
        const unsigned c = static_cast<std::make_unsigned_t<Ch>>(text[i]);
        if ((flags_ & SplitAtLineBreak) && IsLineBreak(c)) {
            // The two characters must differ to be a pair. Two equal ones, such as LF LF, are two
            // line breaks with an empty token between them.
            const bool pair = i + 1 < length && IsLineBreak(text[i + 1]) && text[i + 1] != text[i];
            return pair ? 2 : 1;
        }
        if (IsSeparator(text[i], separators_))
            return 1;
        return ((flags_ & SplitAtZero) && c == 0) ? 1 : 0;
    }

    void Deliver()
    {
        // Trimming must come before unquoting, which expects the quotes at the very ends. Blanks
        // inside the quotes thus survive, and the test for emptiness sees the finished token.
        if (flags_ & SplitTrim)
            Trim();
        if (flags_ & SplitUnquote)
            Unquote();
        if (!token_.IsEmpty() || (flags_ & SplitKeepEmpty)) {
            sink_.AddToken(token_);
            ++delivered_;
        }
        // Without this the next token would begin with the text of this one.
        token_.Truncate();
    }

    // Both are specialised below, because String has separate methods for narrow and wide text.
    void Trim();
    void Unquote();

    StringSink& sink_;
    const Ch* separators_;
    int flags_;
    String token_;
    int delivered_ = 0;
};

template <>
void Tokeniser<char>::Trim()
{
    token_.Trim();
}

template <>
void Tokeniser<wchar_t>::Trim()
{
    token_.TrimW();
}

template <>
void Tokeniser<char>::Unquote()
{
    const int n = token_.Length();
    // The minimum of 2 keeps a lone quote from counting as both the opening and the closing one.
    if (n < 2 || token_.At(0) != '"' || token_.At(n - 1) != '"')
        return;
    token_.EraseBack(1);
    token_.EraseFront(1);
    // Runs after the outer pair is gone, so that only inner quotes are halved: "a""b" first
    // becomes a""b and then a"b.
    if (flags_ & SplitDoubledQuote)
        token_.ReplaceAll("\"\"", "\"");
}

template <>
void Tokeniser<wchar_t>::Unquote()
{
    const int n = token_.LengthW();
    if (n < 2 || token_.AtW(0) != L'"' || token_.AtW(n - 1) != L'"')
        return;
    // The W variants remove one wide character at each end, not one byte.
    token_.EraseBackW(1);
    token_.EraseFrontW(1);
    if (flags_ & SplitDoubledQuote)
        token_.ReplaceAllW(L"\"\"", L"\"");
}

template <class Ch>
int CutPattern(const Ch* pattern, int length, WildcardPortions& portions)
{
    // A single '*' cuts, while "**" is a literal star: "a*b**c" gives "a" and "b*c". A star at
    // either end leaves an empty portion there. A null pattern gives no portions, an empty one
    // gives a single empty portion.
    portions.Clear();
    if (!pattern)
        return 0;
    if (length == kWholeText)
        length = static_cast<int>(std::char_traits<Ch>::length(pattern));
    String* text = &portions.Add().text;
    for (int i = 0; i < length; ++i) {
        if (pattern[i] != Ch('*')) {
            AppendUnit(*text, pattern[i]);
        } else if (i + 1 < length && pattern[i + 1] == Ch('*')) {
            AppendUnit(*text, pattern[i]);
            ++i;
        } else {
            // text must be taken anew from the portion just added, so that later characters go
            // there.
            text = &portions.Add().text;
        }
    }
    return portions.Count();
}

}  // namespace

// Returns the number of tokens handed to the sink; empty ones count only with SplitKeepEmpty.
int String::SplitTo(StringSink& sink, const char* separators, int flags) const
{
    return Tokeniser<char>(sink, separators, flags).Run(Data(), length_);
}

int String::SplitToW(StringSink& sink, const wchar_t* separators, int flags) const
{
    return Tokeniser<wchar_t>(sink, separators, flags).Run(DataW(), LengthW());
}

// patternLength may be kWholeText for a zero-terminated pattern. Earlier contents of portions are
// discarded.
int String::SplitWildcard(const char* pattern, WildcardPortions& portions, int patternLength)
{
    return CutPattern(pattern, patternLength, portions);
}

int String::SplitWildcardW(const wchar_t* pattern, WildcardPortions& portions, int patternLength)
{
    return CutPattern(pattern, patternLength, portions);
}
