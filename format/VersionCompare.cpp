/*
 * Orders two version texts by parsing each into a list of numbers and a suffix letter, then
 * comparing the numbers in turn, the list lengths next and the suffixes last.
 */
#include "format/VersionCompare.h"

#include <cstdint>
#include <vector>

namespace format {

namespace {

struct ParsedVersion {
    std::vector<uint64_t> numbers;
    char suffix = 0;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

ParsedVersion parse(std::string_view text)
{
    ParsedVersion version;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (isDigit(c)) {
            // Growth stops once the value exceeds 32 bits, so it stays below 43 billion and cannot
            // overflow. Leading zeros vanish: "01" equals "1".
            uint64_t number = 0;
            for (; i < text.size() && isDigit(text[i]); ++i) {
                // Saturate: longer digit runs than any version has stay comparable.
                number = number > UINT32_MAX ? number : number * 10 + static_cast<uint64_t>(text[i] - '0');
            }
            version.numbers.push_back(number);
            // The digit loop has already moved `i` past the run; another step would skip a
            // character.
            continue;
        }
        if (c == '.' && version.numbers.empty())
            version.numbers.push_back(0);
        if (isLetter(c))
            version.suffix = c;
        // Other characters merely separate numbers, so "1-2" and "1..2" both parse like "1.2".
        ++i;
    }
    return version;
}

}  // namespace

int compareVersions(std::string_view a, std::string_view b)
{
    const ParsedVersion first = parse(a);
    const ParsedVersion second = parse(b);
    for (size_t i = 0; i < first.numbers.size() && i < second.numbers.size(); ++i) {
        if (first.numbers[i] != second.numbers[i])
            return first.numbers[i] < second.numbers[i] ? -1 : 1;
    }
    if (first.numbers.size() != second.numbers.size())
        return first.numbers.size() < second.numbers.size() ? -1 : 1;
    // A missing suffix is 0 and sorts below every letter, so "1.0" < "1.0a"; case counts, and "B"
    // sorts before "a".
    return static_cast<unsigned char>(first.suffix) - static_cast<unsigned char>(second.suffix);
}

}  // namespace format
