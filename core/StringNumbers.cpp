// String: numbers in and out, truth values and the hash.
#include <cstdlib>
#include <cstring>

#include "core/CharClass.h"
#include "core/String.h"

namespace {

constexpr std::uint32_t kHashSeed = 0x79E2BC9Du;

// Strips a printed "-" when every printed digit is zero.
void DropNegativeZero(String& text)
{
    if (text.At(0) != '-')
        return;
    // The loop passes over the point: "-0.00" has no other digit than 0 and becomes "0.00", while
    // "-0.01" keeps its sign.
    for (int i = 1; i < text.Length(); ++i)
        if (IsDigit(static_cast<unsigned char>(text.At(i))) && text.At(i) != '0')
            return;
    text.EraseFront(1);
}

// Position of the first digit, sign or '.' at or after start, or -1.
int NumberStart(const String& text, int start)
{
    for (int i = start < 0 ? 0 : start; i < text.Length(); ++i) {
        const char c = text.At(i);
        if (IsDigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')
            return i;
    }
    return -1;
}

}  // namespace

String String::FromInt(int i)
{
    return Formatted("%d", i);
}

String String::FromUInt64(std::uint64_t u)
{
    return Formatted("%llu", static_cast<unsigned long long>(u));
}

String String::FromInt64(std::int64_t i)
{
    return Formatted("%lld", static_cast<long long>(i));
}

String String::FromIntW(int i)
{
    String result;
    result.FormatW(L"%d", i);
    return result;
}

String String::FromDouble(double x, int decimals)
{
    String result;
    if (decimals >= 0) {
        result.Format("%.*f", decimals, x);
    } else {
        result.Format("%.6f", x);
        // The point stops the trimming, so zeros before it survive: 100 prints as "100.000000",
        // shrinks to "100." and then loses the point. 2.5 ends as "2.5".
        result.TrimRight("0");
        result.StripSuffixChar('.');
    }
    // Has to follow the rounding, since only the printed digits show a zero: -0.0000001 prints as
    // "-0.000000", is cut to "-0" and ends as "0".
    DropNegativeZero(result);
    return result;
}

String String::FromSize(std::int64_t bytes)
{
    // A 64-bit constant, because the products go up to 1024 to the fourth power, far beyond an
    // int. 1536 gives "1.50 KB"; negative sizes fall into the plain bytes case.
    constexpr std::int64_t kKilo = 1024;
    const double size = static_cast<double>(bytes);
    if (bytes < kKilo)
        return Formatted("%lld bytes", static_cast<long long>(bytes));
    if (bytes < kKilo * kKilo)
        return Formatted("%.2f KB", size / kKilo);
    if (bytes < kKilo * kKilo * kKilo)
        return Formatted("%.2f MB", size / (kKilo * kKilo));
    if (bytes < kKilo * kKilo * kKilo * kKilo)
        return Formatted("%.2f GB", size / (kKilo * kKilo * kKilo));
    return Formatted("%.2f TB", size / (kKilo * kKilo * kKilo * kKilo));
}

// Moves pos past the number only if there is a digit. With no digit it returns 0 and leaves pos
// alone, even after a sign, which tells this case from a real 0. A pos outside the text gives the
// smallest int.
int String::ParseInt(int& pos) const
{
    if (pos < 0 || pos >= length_)
        return static_cast<int>(0x80000000u);
    int i = pos;
    const bool negative = data_[i] == '-';
    if (data_[i] == '-' || data_[i] == '+')
        ++i;
    if (i >= length_ || !IsDigit(static_cast<unsigned char>(data_[i])))
        return 0;
    // Collected unsigned, so too many digits wrap around instead of overflowing a signed int.
    // "-2147483648" comes out right: 0x80000000 negated is itself.
    std::uint32_t value = 0;
    while (i < length_ && IsDigit(static_cast<unsigned char>(data_[i])))
        value = value * 10 + static_cast<unsigned>(data_[i++] - '0');
    pos = i;
    return static_cast<int>(negative ? 0u - value : value);
}

std::uint64_t String::ParseUInt64(int& pos) const
{
    // All bits set reports a pos outside the text. A position without a digit gives 0 and leaves
    // pos where it was; signs are not accepted.
    if (pos < 0 || pos >= length_)
        return ~std::uint64_t(0);
    std::uint64_t value = 0;
    while (pos < length_ && IsDigit(static_cast<unsigned char>(data_[pos])))
        value = value * 10 + static_cast<unsigned>(data_[pos++] - '0');
    return value;
}

std::uint32_t String::ParseHex(int& pos) const
{
    if (pos < 0 || pos >= length_)
        return 0x80000000u;
    // Each digit shifts the value by four bits, so "1F" gives 1 * 16 + 15 = 31, and beyond eight
    // digits only the last eight count.
    std::uint32_t value = 0;
    for (int digit; pos < length_ && (digit = HexDigitValue(static_cast<unsigned char>(data_[pos]))) >= 0;
         ++pos)
        value = value * 16 + static_cast<unsigned>(digit);
    return value;
}

int String::ToInt(int start) const
{
    // Narrowing keeps the low 32 bits of a larger number and does not clamp it.
    return static_cast<int>(ToInt64(start));
}

std::int64_t String::ToInt64(int start) const
{
    // The search settles on the first candidate and does not resume: "ab-12c" gives -12, but
    // "a-b5" stops at the '-', finds no digit after it and gives 0.
    int i = NumberStart(*this, start);
    if (i < 0)
        return 0;
    const bool negative = data_[i] == '-';
    if (data_[i] == '-' || data_[i] == '+')
        ++i;
    std::uint64_t value = 0;
    while (i < length_ && IsDigit(static_cast<unsigned char>(data_[i])))
        value = value * 10 + static_cast<unsigned>(data_[i++] - '0');
    return static_cast<std::int64_t>(negative ? 0u - value : value);
}

double String::ToDouble(int start) const
{
    const int i = NumberStart(*this, start);
    return i < 0 ? 0.0 : std::atof(data_ + i);
}

int String::HexToBytes()
{
    if (length_ % 2 != 0)
        return -1;
    // All characters are checked before the first write, so the text is still intact when -1 or -2
    // is returned.
    for (int i = 0; i < length_; ++i)
        if (!IsHexDigit(static_cast<unsigned char>(data_[i])))
            return -2;
    const int count = length_ / 2;
    for (int i = 0; i < count; ++i) {
        const int high = HexDigitValue(static_cast<unsigned char>(data_[2 * i]));
        const int low = HexDigitValue(static_cast<unsigned char>(data_[2 * i + 1]));
        // Decoding in place works because byte i is written after positions 2i and 2i + 1 have
        // been read, and later pairs lie further on. "4A6F" becomes the bytes 74 and 111.
        data_[i] = static_cast<char>(high * 16 + low);
    }
    SetLength(count);
    return count;
}

bool String::ParseBool(const char* text, int len)
{
    String value(text, len);
    value.Trim();
    if (value.IsEmpty())
        return false;
    static const char* const kFalse[] = {"0", "n", "no", "f", "false"};
    // Only these words, in any case, and blank text are false. Other text is true, including words
    // that are not known here.
    for (const char* word : kFalse)
        if (value.EqualsNoCase(word))
            return false;
    return true;
}

std::uint32_t String::Hash() const
{
    std::uint32_t hash = kHashSeed;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(Data());
    int i = 0;
    // Adds up four bytes at a time, lowest byte first. Because it is a sum, the order of the
    // four-byte groups has no effect, so equal hashes do not prove equal texts. The cast on the
    // top byte avoids shifting into the sign bit of an int.
    for (; i + 4 <= length_; i += 4)
        hash += bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                static_cast<std::uint32_t>(bytes[i + 3]) << 24;
    for (; i < length_; ++i)
        hash += static_cast<std::uint32_t>(static_cast<signed char>(bytes[i]));
    return hash + static_cast<std::uint32_t>(length_);
}
