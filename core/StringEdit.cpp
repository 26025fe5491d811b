// String: the edits built on Replace, and the substring family.
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

#include "core/Fatal.h"
#include "core/String.h"
#include "core/StringUnits.h"

namespace {

// Whether a text lies inside the target's own block, which an enlargement
// moves away from under it.
bool Inside(const String& target, const void* text)
{
    // The addresses are compared as integers because ordering pointers into unrelated blocks has
    // no defined result. The end position counts as inside, since an empty text may point there.
    const auto begin = reinterpret_cast<std::uintptr_t>(target.Data());
    const auto at = reinterpret_cast<std::uintptr_t>(text);
    return at >= begin && at <= begin + static_cast<std::uintptr_t>(target.Length());
}

template <class Ch>
int TotalLength(va_list args, const Ch* first, const String& target, bool& aliased)
{
    std::int64_t total = 0;
    // The first text is a named parameter and not part of args, so the loop starts with it and
    // fetches the others. The null pointer that ends the list also ends the loop.
    for (const Ch* text = first; text; text = va_arg(args, const Ch*)) {
        total += std::char_traits<Ch>::length(text);
        aliased = aliased || Inside(target, text);
    }
    // The sum is kept in 64 bits and checked before it is narrowed. For two-byte units the limit
    // is 1073741822 units, which makes 2147483644 bytes and still fits an int.
    CORE_CHECK(total < 0x7FFFFFFF / static_cast<int>(sizeof(Ch)));
    return static_cast<int>(total * sizeof(Ch));
}

void AppendText(String& target, const char* text)
{
    target.Append(text);
}

void AppendText(String& target, const wchar_t* text)
{
    target.AppendW(text);
}

// Appends the texts up to the null pointer into a block sized once.
template <class Ch>
void AppendList(String& target, const Ch* first, va_list args)
{
    // The list is walked twice, once to measure and once to append. A va_list that has been read
    // cannot be rewound, hence the copy.
    va_list measure;
    va_copy(measure, args);
    bool aliased = false;
    const int total = TotalLength(measure, first, target, aliased);
    va_end(measure);
    if (total == 0)
        return;
    // Texts taken from the target itself are read from the old block while
    // a copy grows.
    String copy(aliased ? target : String());
    String& out = aliased ? copy : target;
    // The total is in bytes for both character types. The extra 1024 leaves room for later
    // appends.
    out.Reserve(out.Length() + total + 1024);
    for (const Ch* text = first; text; text = va_arg(args, const Ch*))
        AppendText(out, text);
    if (aliased)
        target.Take(copy);
}

}  // namespace

bool String::Insert(int pos, const char* text)
{
    // The null test comes before strlen, so a null text returns false and leaves the string alone.
    return text && Replace(pos, 0, text, static_cast<int>(std::strlen(text)));
}

bool String::InsertW(int pos, const wchar_t* text)
{
    return text && ReplaceW(pos, 0, text, static_cast<int>(std::wcslen(text)));
}

bool String::Append(const String& other)
{
    // Works by replacing zero bytes at the end. The length is passed along, so zero bytes inside
    // the other string do not end the copy.
    return Replace(length_, 0, other.data_, other.length_);
}

bool String::Append(const char* ptr, int len)
{
    return Replace(length_, 0, ptr, len);
}

bool String::AppendW(const wchar_t* ptr, int n)
{
    return ReplaceW(LengthW(), 0, ptr, n);
}

bool String::AppendChar(char c)
{
    return Replace(length_, 0, &c, 1);
}

bool String::AppendCharW(wchar_t c)
{
    return ReplaceW(LengthW(), 0, &c, 1);
}

// The arguments must end with a null pointer. A null text in the middle ends the list too, and the
// texts after it are not appended.
void String::AppendAll(const char* first, ...)
{
    va_list args;
    va_start(args, first);
    AppendList(*this, first, args);
    va_end(args);
}

void String::AppendAllW(const wchar_t* first, ...)
{
    va_list args;
    va_start(args, first);
    AppendList(*this, first, args);
    va_end(args);
}

void String::AppendLine(const char* text)
{
    if (text)
        Append(text);
    Append("\r\n", 2);
}

void String::EnsureTrailingNewline()
{
    // For an empty string the index is -1, so this relies on At accepting positions outside the
    // text. A lone '\r' or '\n' at the end is enough for nothing to be added.
    const char last = At(length_ - 1);
    if (last != '\r' && last != '\n')
        Append("\r\n", 2);
}

void String::Append2(const char* text, const String& other)
{
    if (&other == this) {
        const String copy(other);
        Append2(text, copy);
        return;
    }
    const int textLength = text ? static_cast<int>(std::strlen(text)) : 0;
    // The limit is reached by subtraction, because adding up the lengths first could itself
    // overflow. The 2 matches the spare bytes in the Reserve below.
    CORE_CHECK(other.length_ <= 0x7FFFFFFF - 2 - length_ - textLength);
    // All parts are joined in a new string before Take replaces this one, so text may point into
    // the current contents.
    String joined;
    joined.Reserve(length_ + textLength + other.length_ + 2);
    joined.Append(data_, length_);
    joined.Append(text, textLength);
    joined.Append(other);
    Take(joined);
}

bool String::Erase(int pos, int count)
{
    return Replace(pos, count, nullptr, 0);
}

bool String::EraseW(int pos, int count)
{
    return ReplaceW(pos, count, nullptr, 0);
}

// Returns the number of bytes really removed, from 0 to length_, which the trimming methods pass
// on as their result.
int String::EraseFront(int n)
{
    if (n > length_)
        n = length_;
    if (n <= 0)
        return 0;
    Replace(0, n, nullptr, 0);
    return n;
}

int String::EraseFrontW(int n)
{
    if (n > LengthW())
        n = LengthW();
    if (n <= 0)
        return 0;
    ReplaceW(0, n, nullptr, 0);
    return n;
}

void String::EraseBack(int n)
{
    // Removing everything, or more than there is, ends in Free, so n needs no clamping. A negative
    // n changes nothing.
    if (n >= length_)
        Free();
    else if (n > 0)
        Replace(length_ - n, n, nullptr, 0);
}

void String::EraseBackW(int n)
{
    if (n >= LengthW())
        Free();
    else if (n > 0)
        ReplaceW(LengthW() - n, n, nullptr, 0);
}

bool String::Fill(int pos, int count, char byte)
{
    if (count < 1)
        return false;
    char* target = MakeRoom(pos, count, count);
    if (!target)
        return false;
    std::memset(target, byte, count);
    return true;
}

bool String::Repeat(int pos, int count, const char* text, int times)
{
    const int textLength = text ? static_cast<int>(std::strlen(text)) : 0;
    if (times < 0)
        times = 0;
    // Checked by division so that textLength * times cannot overflow; an empty text is let through
    // first to avoid dividing by zero.
    CORE_CHECK(textLength == 0 || times <= 0x7FFFFFFF / textLength);
    const String piece(text, textLength);  // text may lie inside this block
    // The count bytes at pos give way to the copies. "ab" three times needs 6 bytes, written at
    // offsets 0, 2 and 4. With times at 0 or below the range is just removed.
    char* target = MakeRoom(pos, count, textLength * times);
    if (!target)
        return false;
    for (int i = 0; i < times; ++i)
        std::memcpy(target + i * textLength, piece.Data(), textLength);
    return true;
}

void String::Substring(String& dest, int pos, int count) const
{
    if (pos < 0)
        pos = 0;
    // For "abcdef" with pos 4 and count 10, count becomes 2 and the result is "ef". If pos lies
    // beyond the end, count turns negative and dest is emptied. A negative pos moves to 0 without
    // shortening count.
    if (count > length_ - pos)
        count = length_ - pos;
    if (count <= 0) {
        dest.Free();
        return;
    }
    // In place, the front must go first: cutting the length before that would drop bytes that
    // belong to the result.
    if (&dest == this) {
        dest.Replace(0, pos, nullptr, 0);
        dest.SetLength(count);
        return;
    }
    dest.Assign(data_ + pos, count);
}

void String::SubstringW(String& dest, int pos, int count) const
{
    if (pos < 0)
        pos = 0;
    // Tested before pos is doubled into a byte offset, so that a huge pos cannot overflow.
    if (pos >= LengthW()) {
        dest.Free();
        return;
    }
    Substring(dest, pos * 2, UnitsToBytes(count));
}

String String::Substring(int pos, int count) const
{
    String result;
    Substring(result, pos, count);
    return result;
}

String String::SubstringW(int pos, int count) const
{
    String result;
    SubstringW(result, pos, count);
    return result;
}

String String::Left(int n) const
{
    return Substring(0, n);
}

String String::Right(int n) const
{
    // Asking for more than there is gives the whole string; without this case the start position
    // would be negative.
    return n >= length_ ? *this : Substring(length_ - n, n);
}

String String::Mid(int pos, int n) const
{
    return Substring(pos, n);
}

String String::LeftW(int n) const
{
    return SubstringW(0, n);
}

String String::RightW(int n) const
{
    return n >= LengthW() ? SubstringW(0, LengthW()) : SubstringW(LengthW() - n, n);
}

String String::MidW(int pos, int n) const
{
    return SubstringW(pos, n);
}
