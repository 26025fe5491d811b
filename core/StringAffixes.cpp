// String: trimming, affixes and cuts.
#include <cstring>
#include <cwchar>

#include "core/CharClass.h"
#include "core/String.h"
#include "core/TextSearch.h"

namespace {

// The c != 0 test is needed because strchr also finds the terminator of the set, so a zero byte in
// the text would otherwise count as a member. A null set has no members.
bool InSet(char c, const char* set)
{
    return c != 0 && set && std::strchr(set, c);
}

bool InSet(wchar_t c, const wchar_t* set)
{
    return c != 0 && set && std::wcschr(set, c);
}

template <class Ch>
int LeadingMembers(const Ch* text, int length, const Ch* set)
{
    int n = 0;
    while (n < length && InSet(text[n], set))
        ++n;
    return n;
}

template <class Ch>
int TrailingMembers(const Ch* text, int length, const Ch* set)
{
    int n = 0;
    // The test n < length keeps the index from going below 0: with length 3 the last character
    // read is text[0], at n = 2. A text made up of members alone gives its full length.
    while (n < length && InSet(text[length - 1 - n], set))
        ++n;
    return n;
}

template <class Ch>
int TrailingBreaks(const Ch* text, int length)
{
    int count = 0;
    int i = length - 1;
    while (i >= 0 && IsLineBreak(text[i])) {
        // Two neighbouring break characters form one break only if they differ, so "\r\n" counts
        // once and "\n\n" twice. For "a\r\n\n" the last '\n' counts alone, then "\r\n" as a pair,
        // which gives 2.
        const bool pair = i > 0 && IsLineBreak(text[i - 1]) && text[i - 1] != text[i];
        i -= pair ? 2 : 1;
        ++count;
    }
    return count;
}

}  // namespace

int String::TrimLeft(const char* set)
{
    return EraseFront(LeadingMembers(Data(), length_, set));
}

int String::TrimRight(const char* set)
{
    const int n = TrailingMembers(Data(), length_, set);
    EraseBack(n);
    return n;
}

int String::Trim(const char* set)
{
    // The right end goes first. If the whole text consists of members, TrimRight takes it all and
    // TrimLeft then finds nothing, so the sum never counts a character twice.
    const int right = TrimRight(set);
    return right + TrimLeft(set);
}

int String::TrimLeftW(const wchar_t* set)
{
    return EraseFrontW(LeadingMembers(DataW(), LengthW(), set));
}

int String::TrimRightW(const wchar_t* set)
{
    const int n = TrailingMembers(DataW(), LengthW(), set);
    EraseBackW(n);
    return n;
}

int String::TrimW(const wchar_t* set)
{
    const int right = TrimRightW(set);
    return right + TrimLeftW(set);
}

void String::Unquote()
{
    Trim();
    // The length must be at least 2, or a lone quote would serve as both the opening and the
    // closing one. Just one pair is removed, and the second Trim then works on the text that was
    // inside it.
    if (length_ >= 2 && data_[0] == '"' && data_[length_ - 1] == '"') {
        EraseBack(1);
        EraseFront(1);
        Trim();
    }
}

void String::UnquoteW()
{
    TrimW();
    const int n = LengthW();
    if (n >= 2 && AtW(0) == L'"' && AtW(n - 1) == L'"') {
        EraseBackW(1);
        EraseFrontW(1);
        TrimW();
    }
}

bool String::StripPrefix(const char* text)
{
    // The comma expression yields true whatever EraseFront returns, so an empty prefix that
    // matches still reports success although 0 characters go. The length is measured only after
    // StartsWith has accepted the text.
    return StartsWith(text) && (EraseFront(static_cast<int>(std::strlen(text))), true);
}

bool String::StripPrefixNoCase(const char* text)
{
    return StartsWith(text, kWholeText, true) && (EraseFront(static_cast<int>(std::strlen(text))), true);
}

bool String::StripPrefixW(const wchar_t* text)
{
    return StartsWithW(text) && (EraseFrontW(static_cast<int>(std::wcslen(text))), true);
}

bool String::StripPrefixNoCaseW(const wchar_t* text)
{
    return StartsWithW(text, kWholeText, true) && (EraseFrontW(static_cast<int>(std::wcslen(text))), true);
}

bool String::StripSuffix(const char* text)
{
    if (!text)
        return false;
    const int n = static_cast<int>(std::strlen(text));
    // The length test must come first: with n above length_ the compared address would lie before
    // the data. An empty suffix matches any string and returns true.
    if (n > length_ || std::memcmp(Data() + length_ - n, text, n) != 0)
        return false;
    EraseBack(n);
    return true;
}

bool String::StripSuffixNoCase(const char* text)
{
    if (!text)
        return false;
    const int n = static_cast<int>(std::strlen(text));
    if (n > length_ || CompareTextNoCase(Data() + length_ - n, text, n) != 0)
        return false;
    EraseBack(n);
    return true;
}

bool String::StripSuffixW(const wchar_t* text)
{
    if (!text)
        return false;
    const int n = static_cast<int>(std::wcslen(text));
    // Here n counts wide units, as do LengthW and wmemcmp, so no byte sizes may be mixed into this
    // arithmetic.
    if (n > LengthW() || std::wmemcmp(DataW() + LengthW() - n, text, n) != 0)
        return false;
    EraseBackW(n);
    return true;
}

bool String::StripSuffixNoCaseW(const wchar_t* text)
{
    if (!text)
        return false;
    const int n = static_cast<int>(std::wcslen(text));
    if (n > LengthW() || CompareTextNoCaseW(DataW() + LengthW() - n, n, text, n) != 0)
        return false;
    EraseBackW(n);
    return true;
}

bool String::StripPrefixChar(char c)
{
    // Since the string is not empty at this point, EraseFront(1) returns 1 and the whole
    // expression is true exactly when the character was there and has been removed.
    return length_ > 0 && data_[0] == c && EraseFront(1) == 1;
}

bool String::StripSuffixChar(char c)
{
    if (length_ == 0 || data_[length_ - 1] != c)
        return false;
    EraseBack(1);
    return true;
}

bool String::StripPrefixCharW(wchar_t c)
{
    return LengthW() > 0 && AtW(0) == c && EraseFrontW(1) == 1;
}

bool String::StripSuffixCharW(wchar_t c)
{
    if (LengthW() == 0 || AtW(LengthW() - 1) != c)
        return false;
    EraseBackW(1);
    return true;
}

bool String::EnsurePrefixChar(char c)
{
    // False is also the answer when the character is already in front, so it does not by itself
    // mean that the edit failed.
    return !(length_ > 0 && data_[0] == c) && Replace(0, 0, &c, 1);
}

bool String::EnsureSuffixChar(char c)
{
    return !(length_ > 0 && data_[length_ - 1] == c) && AppendChar(c);
}

bool String::EnsurePrefixCharW(wchar_t c)
{
    return !(LengthW() > 0 && AtW(0) == c) && ReplaceW(0, 0, &c, 1);
}

bool String::EnsureSuffixCharW(wchar_t c)
{
    return !(LengthW() > 0 && AtW(LengthW() - 1) == c) && AppendCharW(c);
}

bool String::CutAfterLast(char c)
{
    const int pos = FindLastChar(c);
    if (pos < 0)
        return false;
    // Position plus one keeps the found character: "a/b/c" cut after the last '/' has pos 3 and
    // keeps 4 characters, "a/b/". CutAtLast keeps only pos characters, "a/b".
    SetLength(pos + 1);
    return true;
}

bool String::CutAtLast(char c)
{
    const int pos = FindLastChar(c);
    if (pos < 0)
        return false;
    SetLength(pos);
    return true;
}

bool String::CutAtFirstOf(const char* set)
{
    const int pos = FindAnyOf(set);
    // Without a match the string stays as it is and the caller gets false.
    if (pos < 0)
        return false;
    SetLength(pos);
    return true;
}

bool String::CutAfterLastW(wchar_t c)
{
    const int pos = FindLastCharW(c);
    if (pos < 0)
        return false;
    SetLengthW(pos + 1);
    return true;
}

bool String::CutAtLastW(wchar_t c)
{
    const int pos = FindLastCharW(c);
    if (pos < 0)
        return false;
    SetLengthW(pos);
    return true;
}

bool String::CutAtFirstOfW(const wchar_t* set)
{
    const int pos = FindAnyOfW(set);
    if (pos < 0)
        return false;
    SetLengthW(pos);
    return true;
}

int String::TrailingNewlineCount() const
{
    return TrailingBreaks(Data(), length_);
}

int String::TrailingNewlineCountW() const
{
    return TrailingBreaks(DataW(), LengthW());
}
