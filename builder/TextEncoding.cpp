#include "builder/TextEncoding.h"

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
    if (ascii && (utf8.empty() || utf8.front() != '|'))
        return std::string(utf8);
    return std::string(1, '|').append(utf8);
}

std::optional<std::string> toCodePage1252(std::string_view utf8)
{
    std::string result;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = nextCodePoint(utf8, i);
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
            c -= 0x10000;
            result += static_cast<char16_t>(0xD800 + (c >> 10));
            result += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            result += static_cast<char16_t>(c);
        }
    }
    return result;
}
