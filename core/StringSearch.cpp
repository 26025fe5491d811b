// String: search and comparison.
#include <cstring>
#include <cwchar>

#include "core/String.h"
#include "core/TextSearch.h"

namespace {

// A null set counts as empty, so FindNotOfSet then regards no character as a member.
int MeasureSet(const char* set)
{
    return set ? static_cast<int>(std::strlen(set)) : 0;
}

int MeasureSet(const wchar_t* set)
{
    return set ? static_cast<int>(std::wcslen(set)) : 0;
}

// Returns the first index whose character is not in set, or -1: for "xxab" and the set "x" that is
// 2. A negative start means 0. With an empty set the character at start itself qualifies.
template <class Ch>
int FindNotOfSet(const Ch* text, int length, const Ch* set, int start)
{
    const int setLength = MeasureSet(set);
    for (int i = start < 0 ? 0 : start; i < length; ++i) {
        bool member = false;
        for (int j = 0; j < setLength && !member; ++j)
            member = set[j] == text[i];
        if (!member)
            return i;
    }
    return -1;
}

template <class Ch>
int Sign(Ch a, Ch b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The common frame of Compare: empty operands first, then the first
// min(len, shorter + 1) characters (the terminator decides for a prefix).
template <class Body>
int CompareFrame(int length, int otherLength, int len, Body body)
{
    // An empty operand is decided before len is looked at, so even a len of 0 orders an empty
    // string before a filled one.
    if (otherLength == 0)
        return length == 0 ? 0 : 1;
    if (length == 0)
        return -1;
    // The extra character brings in the terminator of the shorter text: for "ab" and "abc" n is 3,
    // and the zero compared with 'c' puts "ab" first. Both buffers must therefore be readable one
    // character past their length.
    int n = (length < otherLength ? length : otherLength) + 1;
    if (len < n)
        n = len;
    // Between filled strings, a len of 0 or less compares nothing and counts as equal.
    return n <= 0 ? 0 : body(n);
}

}  // namespace

int String::FindChar(char c, int start, int flags) const
{
    return FindCharInText(Data(), length_, c, start, flags);
}

int String::FindLastChar(char c, int start, int flags) const
{
    return FindLastCharInText(Data(), length_, c, start, flags);
}

// Positions in the wide variants, both start and the result, are indices of wide characters and
// not byte offsets.
int String::FindCharW(wchar_t c, int start, int flags) const
{
    return FindCharInTextW(DataW(), LengthW(), c, start, flags);
}

int String::FindLastCharW(wchar_t c, int start, int flags) const
{
    return FindLastCharInTextW(DataW(), LengthW(), c, start, flags);
}

// FindCharSet makes the search treat set as single characters instead of a sequence. A null or
// empty set gives -1.
int String::FindAnyOf(const char* set, int start) const
{
    return FindInText(Data(), length_, set, MeasureSet(set), start, FindCharSet);
}

int String::FindNotOf(const char* set, int start) const
{
    return FindNotOfSet(Data(), length_, set, start);
}

int String::FindAnyOfW(const wchar_t* set, int start) const
{
    return FindInTextW(DataW(), LengthW(), set, MeasureSet(set), start, FindCharSet);
}

int String::FindNotOfW(const wchar_t* set, int start) const
{
    return FindNotOfSet(DataW(), LengthW(), set, start);
}

// textLen may be kWholeText for a zero-terminated text; the search then measures it. A null or
// empty text is not found. With FindReturnEnd the result is the position after the hit.
int String::Find(const char* text, int start, int flags, int textLen) const
{
    return FindInText(Data(), length_, text, textLen, start, flags);
}

int String::FindW(const wchar_t* text, int start, int flags, int textLen) const
{
    return FindInTextW(DataW(), LengthW(), text, textLen, start, flags);
}

bool String::Contains(const char* text) const
{
    return Find(text) >= 0;
}

bool String::ContainsNoCase(const char* text) const
{
    return Find(text, 0, FindNoCase) >= 0;
}

bool String::ContainsW(const wchar_t* text) const
{
    return FindW(text) >= 0;
}

bool String::ContainsNoCaseW(const wchar_t* text) const
{
    return FindW(text, 0, FindNoCase) >= 0;
}

int String::Count(char c) const
{
    // The comparison yields 0 or 1, which is added directly.
    int count = 0;
    for (int i = 0; i < length_; ++i)
        count += data_[i] == c;
    return count;
}

// The length test comes first, so memcmp cannot read past the shorter string. Zeros inside the
// text are compared like other bytes.
bool String::Equals(const String& other) const
{
    return length_ == other.length_ && std::memcmp(Data(), other.Data(), length_) == 0;
}

// A null text equals an empty string. len counts bytes, or is kWholeText for a zero-terminated
// text.
bool String::Equals(const char* text, int len) const
{
    if (!text)
        return length_ == 0;
    if (len == kWholeText)
        len = static_cast<int>(std::strlen(text));
    return length_ == len && std::memcmp(Data(), text, len) == 0;
}

bool String::EqualsNoCase(const char* text, int len) const
{
    if (!text)
        return length_ == 0;
    if (len == kWholeText)
        len = static_cast<int>(std::strlen(text));
    // CompareTextNoCase takes one length for both sides, so the lengths must be known to agree
    // before it is called.
    return length_ == len && CompareTextNoCase(Data(), text, len) == 0;
}

// n counts wide characters, as LengthW does.
bool String::EqualsW(const wchar_t* text, int n) const
{
    if (!text)
        return LengthW() == 0;
    if (n == kWholeText)
        n = static_cast<int>(std::wcslen(text));
    return LengthW() == n && std::wmemcmp(DataW(), text, n) == 0;
}

bool String::EqualsNoCaseW(const wchar_t* text, int n) const
{
    if (!text)
        return LengthW() == 0;
    if (n == kWholeText)
        n = static_cast<int>(std::wcslen(text));
    // Texts of different length are unequal here, whatever the system's comparison would say about
    // them.
    return LengthW() == n && CompareTextNoCaseW(DataW(), n, text, n) == 0;
}

// Orders by unsigned byte value, so bytes from 0x80 up come after ASCII. The result of memcmp is
// reduced to -1, 0 or 1, as it promises no more than a sign.
int String::Compare(const String& other, int len) const
{
    return CompareFrame(length_, other.length_, len, [&](int n) {
        const int result = std::memcmp(Data(), other.Data(), n);
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
    });
}

int String::CompareNoCase(const String& other, int len) const
{
    return CompareFrame(length_, other.length_, len,
                        [&](int n) { return CompareTextNoCase(Data(), other.Data(), n); });
}

int String::CompareW(const String& other, int n) const
{
    // Units are compared as numbers, because memcmp would see the low byte first on Windows:
    // 0x0100 is stored as 00 01 and would sort before 0x00FF, stored as FF 00.
    return CompareFrame(LengthW(), other.LengthW(), n, [&](int units) {
        for (int i = 0; i < units; ++i) {
            const int sign = Sign(DataW()[i], other.DataW()[i]);
            if (sign != 0)
                return sign;
        }
        return 0;
    });
}

int String::CompareNoCaseW(const String& other, int n) const
{
    // CompareTextNoCaseW takes a length for each side, so each is cut to n and no terminator is
    // needed. With n = 3, "abcd" and "ABC" are both compared as 3 characters and come out equal.
    const int a = LengthW() < n ? LengthW() : n;
    const int b = other.LengthW() < n ? other.LengthW() : n;
    return CompareTextNoCaseW(DataW(), a, other.DataW(), b);
}

// A null text is no prefix, although Equals takes null for empty. A len of 0 is a prefix of any
// string.
bool String::StartsWith(const char* text, int len, bool noCase) const
{
    if (!text)
        return false;
    if (len == kWholeText)
        len = static_cast<int>(std::strlen(text));
    // Keeps the comparison from reading beyond the end of this string.
    if (len < 0 || len > length_)
        return false;
    return noCase ? CompareTextNoCase(Data(), text, len) == 0 : std::memcmp(Data(), text, len) == 0;
}

// Follows the same rules as StartsWith, with n counted in wide characters.
bool String::StartsWithW(const wchar_t* text, int n, bool noCase) const
{
    if (!text)
        return false;
    if (n == kWholeText)
        n = static_cast<int>(std::wcslen(text));
    if (n < 0 || n > LengthW())
        return false;
    return noCase ? CompareTextNoCaseW(DataW(), n, text, n) == 0 : std::wmemcmp(DataW(), text, n) == 0;
}
