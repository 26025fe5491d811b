// The printf-style renderer of the system's texts: C's conversions (flags,
// width and precision, "*" for either, the length prefixes of C and of
// Windows: hh h l ll j z t L I I32 I64 w) for d i u o x X c s f F and %,
// into narrow or wide text. It stands in for the C library's, which comes
// with formatting and parsing of every floating-point form and took a tenth
// of the engine's image. A conversion it does not know is written as it
// stands.
#include "core/FormatText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/FixedDecimal.h"

namespace {

// Widths and precisions beyond this are taken as this.
constexpr int kLargestNumber = 100000;

// Which argument type to fetch and how far to narrow it. Only integer conversions consult this,
// apart from LongDouble, which PutFixed checks as well.
enum class Size { Int, Char, Short, Long, LongLong, SizeT, LongDouble };
enum class TextWidth { Default, Narrow, Wide };

// One parsed conversion. Precision -1 means none was given, which differs from 0: "%d" of 0 writes
// "0", while "%.0d" of 0 writes nothing. A negative precision taken from "*" counts as not given
// too.
struct Conversion {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
    Size size = Size::Int;
    TextWidth text = TextWidth::Default;
};

// long, size_t and ptrdiff_t are passed as int is.
static_assert(sizeof(long) == sizeof(int) && sizeof(std::size_t) == sizeof(int));

// A length prefix sets both meanings at once and the conversion uses the one that applies: "h"
// makes "%hd" a short and "%hs" narrow text.
struct Prefix {
    const char* text;
    Size size;
    TextWidth width;
};

// Longer prefixes first.
const Prefix kPrefixes[] = {
    {"I64", Size::LongLong, TextWidth::Default}, {"I32", Size::Int, TextWidth::Default},
    {"hh", Size::Char, TextWidth::Default},      {"ll", Size::LongLong, TextWidth::Default},
    {"h", Size::Short, TextWidth::Narrow},       {"l", Size::Long, TextWidth::Wide},
    {"w", Size::Int, TextWidth::Wide},           {"j", Size::LongLong, TextWidth::Default},
    {"z", Size::SizeT, TextWidth::Default},      {"t", Size::SizeT, TextWidth::Default},
    {"I", Size::SizeT, TextWidth::Default},      {"L", Size::LongDouble, TextWidth::Default},
};

// Narrow or wide text seen as a sequence of code units.
class Units {
public:
    Units(const void* text, bool wide) : text_(text), wide_(wide) {}
    unsigned operator[](int i) const
    {
        // Narrow units go through unsigned char, because a sign-extended 0xE9 would become
        // 0xFFFFFFE9 and Store would write it as "?".
        return wide_ ? static_cast<const wchar_t*>(text_)[i] : static_cast<const unsigned char*>(text_)[i];
    }

private:
    const void* text_;
    bool wide_;
};

// Renders one format string. Run copies plain units and hands each "%" to Convert, which parses
// the conversion and calls the matching Put method. All output ends in Put and all arguments come
// from args_, so the order of the fetches must match the caller's argument order: width,
// precision, then value. An object serves one Run, since length_ is not reset.
class Renderer {
public:
    // Wide output follows the system's convention: %s and %c take the
    // output's width unless a prefix says otherwise, %S and %C the other one.
    Renderer(void* buffer, int capacity, bool wide) : buffer_(buffer), capacity_(capacity), wide_(wide) {}

    int Run(const void* format, va_list args)
    {
        // Works on a copy held as a member, so that every helper advances the same argument
        // position. The caller's list does not move.
        va_copy(args_, args);
        const Units units(format, wide_);
        for (int i = 0; units[i];) {
            if (units[i] == '%')
                i = Convert(units, i);
            else
                Put(units[i++]);
        }
        va_end(args_);
        // Put stops at capacity - 1, so there is room for the terminator provided that capacity is
        // at least 1, which the public functions check.
        Store(length_, 0);
        return length_;
    }

private:
    // A wide unit in narrow output keeps its low byte when it has no other;
    // narrow units in wide output are widened as Latin-1.
    void Store(int at, unsigned unit)
    {
        if (wide_)
            static_cast<wchar_t*>(buffer_)[at] = static_cast<wchar_t>(unit);
        else
            static_cast<char*>(buffer_)[at] = static_cast<char>(unit < 0x100 ? unit : '?');
    }

    void Put(unsigned unit)
    {
        // Units that do not fit are dropped and not counted, so the result is the length written,
        // not the length the full text would have had.
        if (length_ < capacity_ - 1)
            Store(length_++, unit);
    }

    void PutRepeated(unsigned unit, int count)
    {
        // A negative count writes nothing, so callers can pass width minus length without checking
        // it.
        while (count-- > 0)
            Put(unit);
    }

    void PutAscii(const char* text, int count)
    {
        for (int i = 0; i < count; ++i)
            Put(static_cast<unsigned char>(text[i]));
    }

    // Width padding around a body of `length` characters written by `body`.
    template <class Body>
    void Padded(const Conversion& c, int length, Body body)
    {
        // The padding is written before the body runs, so `length` must equal exactly what the
        // body will write, or the columns shift.
        if (!c.left)
            PutRepeated(' ', c.width - length);
        body();
        if (c.left)
            PutRepeated(' ', c.width - length);
    }

    // The prefix (sign or "0x"), zeros up to the width when `zeroPad`, then
    // a body of `length` characters written by `body`; padded to the width.
    template <class Body>
    void PutNumber(const Conversion& c, const char* prefix, bool zeroPad, int length, Body body)
    {
        const int prefixLength = static_cast<int>(std::strlen(prefix));
        // Zeros go between prefix and digits, and left alignment turns them off. For "%08.2f" of
        // -3.14159 the prefix takes 1 and the body "3.14" takes 4, leaving 3 zeros: "-0003.14".
        int zeros = zeroPad && !c.left ? c.width - prefixLength - length : 0;
        if (zeros < 0)
            zeros = 0;
        Padded(c, prefixLength + zeros + length, [&] {
            PutAscii(prefix, prefixLength);
            PutRepeated('0', zeros);
            body();
        });
    }

    bool WideArgument(const Conversion& c, bool otherWidth) const
    {
        // An explicit prefix wins over the letter's case. Without one, the argument has the
        // output's width, flipped for %S and %C.
        if (c.text != TextWidth::Default)
            return c.text == TextWidth::Wide;
        return wide_ != otherWidth;
    }

    void PutCharacter(const Conversion& c, bool otherWidth)
    {
        // Characters arrive promoted to int. The mask removes the sign extension of a negative
        // char, so -23 becomes 0xE9.
        unsigned unit = static_cast<unsigned>(va_arg(args_, int));
        unit = WideArgument(c, otherWidth) ? unit & 0xFFFF : unit & 0xFF;
        Padded(c, 1, [&] { Put(unit); });
    }

    void PutString(const Conversion& c, bool otherWidth)
    {
        const bool wide = WideArgument(c, otherWidth);
        const void* text = va_arg(args_, const void*);
        // The substitute must have the width that Units will read it with. Precision cuts it like
        // any other text.
        if (!text)
            text = wide ? static_cast<const void*>(L"(null)") : "(null)";
        const Units units(text, wide);
        int length = 0;
        while (units[length] && (c.precision < 0 || length < c.precision))
            ++length;
        Padded(c, length, [&] {
            for (int i = 0; i < length; ++i)
                Put(units[i]);
        });
    }

    // Fetches the argument in the size it was passed and returns it widened to 64 bits. Signed
    // kinds are sign-extended, so that PutInteger can test one sign bit for every size: "%hhd" of
    // 255 gives -1, "%hhu" gives 255.
    std::uint64_t IntegerArgument(Size size, bool isSigned)
    {
        switch (size) {
        case Size::LongLong:
        case Size::LongDouble:
            return va_arg(args_, unsigned long long);
        case Size::Long:
        case Size::SizeT:
        case Size::Int: {
            const unsigned value = va_arg(args_, unsigned);
            return isSigned ? static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<int>(value)))
                            : value;
        }
        case Size::Short: {
            const unsigned value = va_arg(args_, unsigned);
            return isSigned ? static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<short>(value)))
                            : static_cast<unsigned short>(value);
        }
        case Size::Char: {
            const unsigned value = va_arg(args_, unsigned);
            return isSigned ? static_cast<std::uint64_t>(
                                  static_cast<std::int64_t>(static_cast<signed char>(value)))
                            : static_cast<unsigned char>(value);
        }
        }
        return 0;
    }

    void PutInteger(const Conversion& c, unsigned kind)
    {
        const bool isSigned = kind == 'd' || kind == 'i';
        std::uint64_t magnitude = IntegerArgument(c.size, isSigned);
        const char* prefix = "";
        if (isSigned) {
            const bool negative = static_cast<std::int64_t>(magnitude) < 0;
            // Negating in unsigned arithmetic is defined even for the most negative value, whose
            // magnitude 2^63 does not fit a signed 64-bit integer.
            if (negative)
                magnitude = 0 - magnitude;
            prefix = negative ? "-" : c.plus ? "+" : c.space ? " " : "";
        }
        const unsigned base = kind == 'o' ? 8 : kind == 'x' || kind == 'X' ? 16 : 10;
        const char* symbols = kind == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        // The longest case is a 64-bit value in octal, with 22 digits.
        char reversed[24];
        int count = 0;
        // Digits come out lowest first and are written backwards later. Zero produces none; its
        // single "0" comes from the default precision of 1 below.
        for (std::uint64_t rest = magnitude; rest; rest /= base)
            reversed[count++] = symbols[rest % base];
        int zeros = (c.precision >= 0 ? c.precision : 1) - count;
        if (zeros < 0)
            zeros = 0;
        // Precision zeros already serve as the mark, so one is added only when there are none:
        // "%#o" of 8 gives "010", and so does "%#.3o".
        if (c.alternate && base == 8 && zeros == 0 && count > 0)
            zeros = 1;  // the octal mark
        if (c.alternate && base == 16 && magnitude != 0)
            prefix = kind == 'X' ? "0X" : "0x";
        // A given precision disables the zero flag for integers: "%08.3d" of 5 is padded with
        // spaces to "     005".
        PutNumber(c, prefix, c.zero && c.precision < 0, zeros + count, [&] {
            PutRepeated('0', zeros);
            while (count > 0)
                Put(static_cast<unsigned char>(reversed[--count]));
        });
    }

    void PutFixed(const Conversion& c, bool upperCase)
    {
        const double value = c.size == Size::LongDouble ? static_cast<double>(va_arg(args_, long double))
                                                        : va_arg(args_, double);
        // The sign bit is tested rather than value < 0, so negative zero keeps its minus. A NaN
        // never shows one.
        const char* sign = std::signbit(value) && !std::isnan(value) ? "-"
                           : c.plus                                  ? "+"
                           : c.space                                 ? " "
                                                                     : "";
        if (!std::isfinite(value)) {
            const char* word = std::isnan(value) ? (upperCase ? "NAN" : "nan") : (upperCase ? "INF" : "inf");
            // Infinities and NaN are padded with spaces even when the zero flag is set.
            PutNumber(c, sign, false, 3, [&] { PutAscii(word, 3); });
            return;
        }
        const int decimals = c.precision < 0 ? 6 : c.precision;
        // FixedDigits accepts at most kMaxExactDecimals. Decimals requested beyond that are
        // certain to be 0 and are appended after the computed digits.
        const int exact = decimals < kMaxExactDecimals ? decimals : kMaxExactDecimals;
        char digits[kFixedDigitsCapacity];
        const int count = FixedDigits(std::fabs(value), exact, digits);
        // FixedDigits returns at least exact + 1 digits, so there is always one before the point:
        // 0.05 with 2 decimals comes back as "005" and is written as "0.05".
        const int whole = count - exact;
        const bool point = decimals > 0 || c.alternate;
        PutNumber(c, sign, c.zero, count + (point ? 1 : 0) + decimals - exact, [&] {
            PutAscii(digits, whole);
            if (point)
                Put('.');
            PutAscii(digits + whole, exact);
            PutRepeated('0', decimals - exact);
        });
    }

    // Reads a width or precision at i and moves i past it. Without digits the result is 0, which
    // makes "%.f" the same as "%.0f".
    int Number(const Units& units, int& i)
    {
        if (units[i] == '*') {
            ++i;
            return va_arg(args_, int);
        }
        int value = 0;
        for (; units[i] >= '0' && units[i] <= '9'; ++i) {
            value = value * 10 + static_cast<int>(units[i] - '0');
            // Capping after every digit keeps the next multiplication by 10 within int, however
            // many digits follow.
            if (value > kLargestNumber)
                value = kLargestNumber;
        }
        return value;
    }

    static void ReadSize(const Units& units, int& i, Conversion& c)
    {
        // The first match wins, hence the table's order: with "I" ahead of "I64", "%I64d" would
        // stop at the "6". The comparison fails at the format's terminator, so it does not read
        // past the end.
        for (const Prefix& prefix : kPrefixes) {
            int length = 0;
            while (prefix.text[length] &&
                   units[i + length] == static_cast<unsigned char>(prefix.text[length]))
                ++length;
            if (!prefix.text[length]) {
                i += length;
                c.size = prefix.size;
                c.text = prefix.width;
                return;
            }
        }
    }

    // Renders the conversion whose '%' is at `start` and returns the
    // position after it.
    int Convert(const Units& units, int start)
    {
        int i = start + 1;
        Conversion c;
        // Flags may come in any order. A "0" is a flag only before the width begins: in "%010d"
        // the first zero is the flag and 10 the width.
        for (;; ++i) {
            const unsigned flag = units[i];
            if (flag == '-')
                c.left = true;
            else if (flag == '+')
                c.plus = true;
            else if (flag == ' ')
                c.space = true;
            else if (flag == '#')
                c.alternate = true;
            else if (flag == '0')
                c.zero = true;
            else
                break;
        }
        c.width = Number(units, i);
        // A negative width can only come from "*" and means left alignment in the absolute width.
        if (c.width < 0) {
            c.left = true;
            c.width = -c.width;
        }
        if (units[i] == '.') {
            ++i;
            c.precision = Number(units, i);
        }
        ReadSize(units, i, c);
        const unsigned kind = units[i];
        switch (kind) {
        case '%':
            Put('%');
            break;
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            PutInteger(c, kind);
            break;
        case 'c':
        case 'C':
            PutCharacter(c, kind == 'C');
            break;
        case 's':
        case 'S':
            PutString(c, kind == 'S');
            break;
        case 'f':
        case 'F':
            PutFixed(c, kind == 'F');
            break;
        default:
            // Copies the text from "%" up to the unknown letter and returns the letter's own
            // position, so that Run writes it as plain text. If the format ends here, Run then
            // meets the terminator instead of stepping over it.
            for (int at = start; at < i; ++at)
                Put(units[at]);
            return i;
        }
        return i + 1;
    }

    void* buffer_;
    int capacity_;
    bool wide_;
    int length_ = 0;
    va_list args_;
};

}  // namespace

int FormatText(char* buffer, int capacity, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int length = FormatTextV(buffer, capacity, format, args);
    va_end(args);
    return length;
}

int FormatTextV(char* buffer, int capacity, const char* format, va_list args)
{
    // Without any capacity the buffer is not touched, not even to terminate it.
    return capacity > 0 ? Renderer(buffer, capacity, false).Run(format, args) : 0;
}

int FormatTextWV(wchar_t* buffer, int capacity, const wchar_t* format, va_list args)
{
    return capacity > 0 ? Renderer(buffer, capacity, true).Run(format, args) : 0;
}
