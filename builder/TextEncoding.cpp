/*
 * Converts the project's UTF-8 texts by way of one decoder, nextCodePoint, which moves the
 * caller's index past each character. toCodePage1252 and toUtf16 loop over it, while markedNarrow
 * and utf16Length need only look at bytes. foldedCase goes to UTF-16, upper-cases each unit by
 * table and comes back through toUtf8.
 */
#include "builder/TextEncoding.h"
#include "builder/UpperCaseTable.h"

#include <algorithm>

#include <array>
#include <cstdint>

namespace {

// Decodes one code point; the project file's texts are valid UTF-8 (the
// TOML parser rejects anything else).
char32_t nextCodePoint(std::string_view text, size_t& i)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    // The mask keeps the lead byte's own bits: E2 82 AC has extra 2, so 0x0F leaves 2, and the two
    // further bytes make it 0x82, then 0x20AC.
    char32_t value = lead & (0x3F >> extra);
    for (size_t k = 1; k <= extra && i + k < text.size(); ++k)
        value = (value << 6) | (byte(i + k) & 0x3F);
    i += extra + 1;
    return value;
}

// Code page 1252 bytes 0x80-0x9F; 0 marks the five unassigned ones.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::string markedNarrow(std::string_view utf8)
{
    bool ascii = true;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
    // "|a" becomes "||a", so a reader that takes off one marker gets the text back.
    if (ascii && (utf8.empty() || utf8.front() != '|'))
        return std::string(utf8);
    return std::string(1, '|').append(utf8);
}

std::optional<std::string> toCodePage1252(std::string_view utf8)
{
    std::string result;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = nextCodePoint(utf8, i);
        // These ranges have the same numbers in Unicode and in the code page.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            result += static_cast<char>(c);
            continue;
        }
        bool mapped = false;
        for (size_t k = 0; k < kHighControls.size(); ++k)
            if (kHighControls[k] != 0 && kHighControls[k] == c) {
                result += static_cast<char>(0x80 + k);
                mapped = true;
            }
        // One character without a place fails the whole text; no substitute is put in.
        if (!mapped)
            return std::nullopt;
    }
    return result;
}

std::u16string toUtf16(std::string_view utf8)
{
    std::u16string result;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = nextCodePoint(utf8, i);
        if (c >= 0x10000) {
            // For U+1F600 the rest is 0xF600: its upper ten bits give 0xD83D, its lower ten
            // 0xDE00.
            c -= 0x10000;
            result += static_cast<char16_t>(0xD800 + (c >> 10));
            result += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            result += static_cast<char16_t>(c);
        }
    }
    return result;
}

std::string toUtf8(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Only a high unit followed by a low one is joined, and the low one is then skipped. A
        // lone surrogate falls through to the three-byte form.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

char16_t upperCased(char16_t c)
{
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? static_cast<char16_t>(c - 32) : c;
    const UpperCaseRun* end = kUpperCaseRuns + kUpperCaseRunCount;
    // Finds the first run that starts after c, so the run before it is the only one that can hold
    // c. This needs the runs sorted by their first unit.
    const UpperCaseRun* run = std::upper_bound(
        kUpperCaseRuns, end, c, [](char16_t unit, const UpperCaseRun& r) { return unit < r.first; });
    if (run == kUpperCaseRuns)
        return c;
    --run;
    // In a run with step 2, only every second unit has an upper-case form at this delta; the ones
    // between stay as they are.
    if (c > run->last || (c - run->first) % run->step != 0)
        return c;
    return static_cast<char16_t>(c + run->delta);
}

}  // namespace

std::string foldedCase(std::string_view utf8)
{
    // Pure ASCII gives the same result here as by the long way, without the two conversions.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string folded(utf8);
        for (char& c : folded)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
        return folded;
    }
    std::u16string units = toUtf16(utf8);
    for (char16_t& unit : units)
        unit = upperCased(unit);
    return toUtf8(units);
}

size_t utf16Length(std::string_view utf8)
{
    size_t units = 0;
    for (char c : utf8) {
        unsigned char byte = static_cast<unsigned char>(c);
        // Continuation bytes count nothing, so a two-byte character is one unit and a four-byte
        // one is two.
        units += (byte & 0xC0) != 0x80 ? 1 : 0;
        units += byte >= 0xF0 ? 1 : 0;  // a surrogate pair
    }
    return units;
}
