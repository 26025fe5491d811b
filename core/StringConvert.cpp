// String: code-page conversions, the marker convention and in-place
// character transformations.
#include <cstring>
#include <cwchar>

#include "core/CharClass.h"
#include "core/String.h"
#include "core/StringUnits.h"
#include "core/Win32.h"

namespace {

constexpr int kAnsi = -1;
constexpr int kUtf16LE = 1200;
constexpr int kUtf16BE = 1201;
constexpr int kUtf7 = 65000;
constexpr int kUtf8 = 65001;

UINT SystemCodePage(int codePage)
{
    // Only kAnsi needs translating, as -1 is this class's own marker for the system's ANSI page;
    // other numbers go to Windows unchanged.
    return codePage == kAnsi ? CP_ACP : static_cast<UINT>(codePage);
}

// Must run directly after the failed conversion, before another system call can replace the
// thread's last error.
bool RejectedFlags()
{
    const DWORD error = GetLastError();
    return error == ERROR_INVALID_FLAGS || error == ERROR_INVALID_PARAMETER;
}

bool SystemToWide(const char* src, int len, String& out, UINT codePage)
{
    DWORD flags = MB_PRECOMPOSED;
    int units = MultiByteToWideChar(codePage, flags, src, len, nullptr, 0);
    // Some code pages, UTF-8 among them, do not accept MB_PRECOMPOSED. The measuring call is then
    // repeated without flags, and the flags that worked are used for the real conversion, so both
    // calls agree on the size.
    if (units == 0 && RejectedFlags()) {
        flags = 0;
        units = MultiByteToWideChar(codePage, flags, src, len, nullptr, 0);
    }
    if (units <= 0)
        return false;
    out.SetLengthW(units);
    return MultiByteToWideChar(codePage, flags, src, len, reinterpret_cast<wchar_t*>(out.Bytes()), units) ==
           units;
}

bool SystemToMulti(const wchar_t* src, int n, String& out, int codePage, const char* defaultChar,
                   bool noBestFit)
{
    const UINT page = SystemCodePage(codePage);
    DWORD flags = 0;
    // For UTF-8 and UTF-7 Windows requires a null default character and rejects the composite and
    // best-fit flags, so these pages start with neither.
    if (codePage == kUtf8 || codePage == kUtf7)
        defaultChar = nullptr;
    else
        flags = WC_COMPOSITECHECK | (noBestFit ? WC_NO_BEST_FIT_CHARS : 0);
    int bytes = WideCharToMultiByte(page, flags, src, n, nullptr, 0, defaultChar, nullptr);
    // The retry is for pages that refuse the flags. It clears all of them, noBestFit included, and
    // is pointless if none were set.
    if (bytes == 0 && flags != 0 && RejectedFlags()) {
        flags = 0;
        bytes = WideCharToMultiByte(page, flags, src, n, nullptr, 0, defaultChar, nullptr);
    }
    if (bytes <= 0)
        return false;
    out.SetLength(bytes);
    return WideCharToMultiByte(page, flags, src, n, out.Bytes(), bytes, defaultChar, nullptr) == bytes;
}

bool AllBelow128(const wchar_t* text, int n)
{
    for (int i = 0; i < n; ++i)
        if (text[i] >= 128)
            return false;
    return true;
}

template <class Ch>
int CountBreakChanges(const Ch* text, int n, String* out)
{
    int changed = 0;
    for (int i = 0; i < n; ++i) {
        const Ch c = text[i];
        const Ch next = i + 1 < n ? text[i + 1] : Ch(0);
        // Looking two characters ahead settles "\n\r\n": the '\n' stands alone and "\r\n" follows
        // as a break that is already right. The result is "\r\n\r\n" with one change. Without the
        // look-ahead, "\n\r" would pair up and leave a stray '\n'.
        const Ch afterNext = i + 2 < n ? text[i + 2] : Ch(0);
        bool isBreak = true;
        if (c == Ch('\r') && next == Ch('\n')) {
            ++i;
        } else if (c == Ch('\n') && next == Ch('\r') && afterNext != Ch('\n')) {
            ++i;
            ++changed;
        } else if (c == Ch('\r') || c == Ch('\n')) {
            ++changed;
        } else {
            isBreak = false;
        }
        // With a null out the same loop only counts, so the measuring pass and the writing pass
        // cannot disagree about what a break is.
        if (!out)
            continue;
        if (!isBreak) {
            if constexpr (sizeof(Ch) == 1)
                out->AppendChar(c);
            else
                out->AppendCharW(c);
        } else if constexpr (sizeof(Ch) == 1) {
            out->Append("\r\n", 2);
        } else {
            out->AppendW(L"\r\n", 2);
        }
    }
    return changed;
}

// Maps every unit in place; returns how many changed.
template <class Unit, class Map>
int MapInPlace(Unit* units, int n, Map map)
{
    int changed = 0;
    for (int i = 0; i < n; ++i) {
        const Unit mapped = static_cast<Unit>(map(units[i]));
        changed += mapped != units[i];
        units[i] = mapped;
    }
    return changed;
}

}  // namespace

void String::WidenLatin1(const char* text, int len)
{
    if (text && len == kWholeText)
        len = static_cast<int>(std::strlen(text));
    if (!text || len < 1) {
        Free();
        return;
    }
    // The result is built in a separate string and taken over at the end, so text may point into
    // this string's own data.
    String wide;
    wide.SetLengthW(len);
    wchar_t* units = reinterpret_cast<wchar_t*>(wide.data_);
    for (int i = 0; i < len; ++i)
        units[i] = static_cast<unsigned char>(text[i]);
    Take(wide);
}

void String::NarrowLowByte(String& dest) const
{
    const int n = LengthW();
    const wchar_t* units = DataW();
    // A separate destination needs its room before the loop. In place, the length may be cut only
    // after the loop, because n bytes cover just half of the units still to be read.
    if (&dest != this)
        dest.SetLength(n);
    // Byte i is written after code unit i has been read, so in place is safe.
    char* bytes = dest.data_;
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(units[i] & 0xFF);
    dest.SetLength(n);
}

bool String::MultiToWide(const char* src, int len, String& dest, int codePage)
{
    if (src && len == kWholeText)
        len = static_cast<int>(std::strlen(src));
    String result;  // src may lie inside dest
    if (src && len > 0) {
        // The two UTF-16 pages need no conversion call: the bytes are copied as they are, and for
        // big-endian input each pair is then swapped.
        if (codePage == kUtf16LE || codePage == kUtf16BE) {
            result.Assign(src, len);
            if (codePage == kUtf16BE)
                result.SwapBytePairs();
        } else if (!SystemToWide(src, len, result, SystemCodePage(codePage))) {
            result.Free();
        }
    }
    dest.Take(result);
    // Empty input also returns false, so callers that accept empty text must deal with it before
    // calling. After a failed conversion dest is empty.
    return !dest.IsEmpty();
}

bool String::WideToMulti(const wchar_t* src, int n, String& dest, int codePage, const char* defaultChar,
                         bool noBestFit)
{
    if (src && n == kWholeText)
        n = static_cast<int>(std::wcslen(src));
    String result;
    if (src && n > 0) {
        if (codePage == kUtf16LE)
            result.AssignW(src, n);
        else if (!SystemToMulti(src, n, result, codePage, defaultChar, noBestFit))
            result.Free();
    }
    dest.Take(result);
    return !dest.IsEmpty();
}

int String::DetectBom() const
{
    if (length_ < 2)
        return 1;
    // Held as unsigned char, since a signed char could never equal 0xFF. The results are 2 for FF
    // FE, 3 for FE FF and 1 for no mark or fewer than two bytes.
    const unsigned char first = data_[0];
    const unsigned char second = data_[1];
    if (first == 0xFF && second == 0xFE)
        return 2;
    if (first == 0xFE && second == 0xFF)
        return 3;
    return 1;
}

// Tries three forms in turn: plain bytes if every unit is below 128, then the given code page,
// then '|' followed by UTF-8. FromMarkedNarrow reverses this and must be given the same code page.
// L"|a" is stored as "||a", so that reading drops one '|' and gets the text back.
bool String::ToMarkedNarrow(const wchar_t* wide, String& out, int codePage, int n)
{
    if (wide && n == kWholeText)
        n = static_cast<int>(std::wcslen(wide));
    if (!wide || n < 1) {
        out.Free();
        return true;
    }
    // A leading '|' would read as the marker: such texts take the marked form.
    const bool plain = wide[0] != L'|';
    String result;
    if (plain && AllBelow128(wide, n)) {
        String units;
        units.AssignW(wide, n);
        units.NarrowLowByte(result);
        out.Take(result);
        return true;
    }
    if (plain && codePage != kAnsi && WideToMulti(wide, n, result, codePage, "?")) {
        String back;
        // Converting back proves that nothing was lost. A character the page lacks may come out as
        // "?", which the conversion itself does not report as an error. With kAnsi this attempt is
        // skipped, and text with units of 128 or above goes straight to UTF-8.
        if (MultiToWide(result.Data(), result.Length(), back, codePage) && back.EqualsW(wide, n)) {
            out.Take(result);
            return true;
        }
    }
    String utf8;
    if (!WideToMulti(wide, n, utf8, kUtf8)) {
        out.Free();
        return false;
    }
    result.Assign("|", 1);
    result.Append(utf8);
    out.Take(result);
    return true;
}

bool String::FromMarkedNarrow(const char* narrow, String& out, int codePage, int len)
{
    if (narrow && len == kWholeText)
        len = static_cast<int>(std::strlen(narrow));
    if (!narrow || len < 1) {
        out.Free();
        return true;
    }
    if (narrow[0] == '|') {
        // A lone marker stands for empty text and counts as success. It is handled here because
        // MultiToWide would return false for zero bytes.
        if (len == 1) {
            out.Free();
            return true;
        }
        return MultiToWide(narrow + 1, len - 1, out, kUtf8);
    }
    return MultiToWide(narrow, len, out, codePage);
}

void String::SwapBytePairs()
{
    // The bound i + 1 < length_ leaves the last byte of an odd length where it is.
    for (int i = 0; i + 1 < length_; i += 2) {
        const char c = data_[i];
        data_[i] = data_[i + 1];
        data_[i + 1] = c;
    }
}

int String::ToLowerAscii()
{
    // Going through unsigned char hands the mapping values from 0 to 255; a signed char would turn
    // bytes from 0x80 up into huge unsigned numbers.
    return MapInPlace(reinterpret_cast<unsigned char*>(data_), length_,
                      [](unsigned c) { return ToLowerAsciiChar(c); });
}

int String::ToUpperAscii()
{
    return MapInPlace(reinterpret_cast<unsigned char*>(data_), length_,
                      [](unsigned c) { return ToUpperAsciiChar(c); });
}

int String::ToLowerW()
{
    return MapInPlace(reinterpret_cast<wchar_t*>(data_), LengthW(),
                      [](unsigned c) { return ToLowerLatin1(c); });
}

int String::ToUpperW()
{
    return MapInPlace(reinterpret_cast<wchar_t*>(data_), LengthW(),
                      [](unsigned c) { return ToUpperLatin1(c); });
}

bool String::IsAscii() const
{
    // Reads the contents as wide units although the name has no W, so it is not meant for narrow
    // text. An empty string gives true.
    return AllBelow128(DataW(), LengthW());
}

int String::NormalizeLineBreaks()
{
    if (CountBreakChanges(Data(), length_, nullptr) == 0)
        return 0;
    String result;
    // In the worst case each character is a lone break and becomes two, so double the length is
    // enough. Text that needs no change has already returned without a new block.
    result.Reserve(length_ * 2 + 2);
    const int changed = CountBreakChanges(Data(), length_, &result);
    Take(result);
    return changed;
}

int String::NormalizeLineBreaksW()
{
    if (CountBreakChanges(DataW(), LengthW(), nullptr) == 0)
        return 0;
    String result;
    // Here length_ is in bytes: three lone wide breaks take 6 bytes and grow to 12, which 6 * 2 +
    // 2 covers.
    result.Reserve(length_ * 2 + 2);
    const int changed = CountBreakChanges(DataW(), LengthW(), &result);
    Take(result);
    return changed;
}
