/*
 * Compares language packs by what must survive translation: printf conversions, placeholders and
 * whether a text is empty. Small scanners extract these from a text, and two comparison functions
 * turn the differences into readable messages, one measuring a pack against another pack, the
 * other against the engineStrings table. Both walk the expected numbers first and then look for
 * numbers nobody expects. An empty result means that no difference was found.
 */
#include "tests/unit/languages/PackCheck.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "languages/StringNumbers.h"

namespace {

// Must be written in lower case, because they are searched for in a lowered copy of the text.
const char* const placeholders[] = {"<product>", "<description>", "<os>", "<file>", "<a>", "</a>"};

std::string lowerAscii(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which UTF-8 bytes would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Length of the conversion starting at text[at] == '%', or 0 when none starts
// there: flags, width, precision, a length prefix (I64, ll, l, h, z), a type.
size_t conversionLength(const std::string& text, size_t at)
{
    size_t i = at + 1;
    while (i < text.size() && std::string_view("-+ #0").find(text[i]) != std::string_view::npos)
        ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
    }
    // Longer prefixes come before their own beginnings: if "l" were tried first, "%lld" would
    // leave an "l" where the type is expected and be refused.
    for (std::string_view prefix : {"I64", "ll", "l", "h", "z"}) {
        if (text.compare(i, prefix.size(), prefix) == 0) {
            i += prefix.size();
            break;
        }
    }
    if (i < text.size() && std::string_view("sScdiuxXf").find(text[i]) != std::string_view::npos)
        return i + 1 - at;
    return 0;
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string all;
    for (const std::string& part : parts)
        all += part;
    return all.empty() ? "none" : all;
}

std::string describedCounts(const std::map<std::string, int>& counts)
{
    std::string all;
    for (const auto& [placeholder, count] : counts)
        all += placeholder + " x" + std::to_string(count) + " ";
    // Each entry adds a trailing space, and the last one is cut off: one use of <product> gives
    // "<product> x1".
    return all.empty() ? "none" : all.substr(0, all.size() - 1);
}

std::string label(int number)
{
    return "string " + std::to_string(number);
}

}  // namespace

std::vector<std::string> printfConversions(const std::string& text)
{
    std::vector<std::string> conversions;
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
        if (text.compare(at, 2, "%%") == 0) {
            // Both percent signs are passed at once; otherwise the second could be taken as the
            // start of a conversion.
            at += 2;
            continue;
        }
        size_t length = conversionLength(text, at);
        conversions.push_back(length ? text.substr(at, length) : "%");
        // After an invalid "%" the search resumes at the very next character, so in "% %s" the
        // "%s" is still found although the failed attempt had already read past the space.
        at += length ? length : 1;
    }
    return conversions;
}

std::string accessKey(const std::string& caption)
{
    // The bound on at + 1 ends the search at an ampersand that closes the caption and marks
    // nothing. The step of 2 takes the continue for "&&" past both characters.
    for (size_t at = caption.find('&'); at != std::string::npos && at + 1 < caption.size();
         at = caption.find('&', at + 2)) {
        if (caption[at + 1] == '&')
            continue;
        size_t length = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the key grows until the next
        // character starts.
        while (at + 1 + length < caption.size() && (caption[at + 1 + length] & 0xC0) == 0x80)
            ++length;
        return lowerAscii(caption.substr(at + 1, length));
    }
    return "";
}

std::map<std::string, int> placeholderCounts(const std::string& text)
{
    const std::string lower = lowerAscii(text);
    std::map<std::string, int> counts;
    for (std::string_view placeholder : placeholders) {
        // Only a hit creates an entry, so an absent placeholder has no key at all; the map
        // comparison and the count() test below rely on that.
        for (size_t at = lower.find(placeholder); at != std::string::npos;
             at = lower.find(placeholder, at + 1))
            ++counts[std::string(placeholder)];
    }
    return counts;
}

std::vector<std::string> differencesFromReference(const LanguagePack& pack, const LanguagePack& reference)
{
    std::vector<std::string> problems;
    for (const auto& [number, referenceText] : reference.strings) {
        auto found = pack.strings.find(number);
        if (found == pack.strings.end()) {
            problems.push_back(label(number) + " is missing");
            // A missing string has no text to compare, so it yields this one problem. A string
            // that is present can yield up to three.
            continue;
        }
        const std::string& text = found->second;
        // The lists are compared in order, since printf arguments are matched by position: %s%c%s
        // and %s%s%c differ.
        if (printfConversions(text) != printfConversions(referenceText))
            problems.push_back(label(number) + " has conversions " + joined(printfConversions(text)) +
                               " instead of " + joined(printfConversions(referenceText)));
        if (placeholderCounts(text) != placeholderCounts(referenceText))
            problems.push_back(label(number) + " has placeholders " +
                               describedCounts(placeholderCounts(text)) + " instead of " +
                               describedCounts(placeholderCounts(referenceText)));
        if (text.empty() != referenceText.empty())
            problems.push_back(label(number) + (text.empty() ? " is empty" : " is not empty"));
    }
    for (const auto& [number, text] : pack.strings) {
        if (!reference.strings.count(number))
            problems.push_back(label(number) + " is not used by the engine");
    }
    return problems;
}

std::vector<std::string> differencesFromEngine(const LanguagePack& reference)
{
    std::vector<std::string> problems;
    std::set<int> engineNumbers;
    for (const EngineString& entry : engineStrings) {
        // Recorded before the lookup, so the set holds the engine's numbers whether or not the
        // pack has them.
        engineNumbers.insert(entry.number);
        auto found = reference.strings.find(entry.number);
        if (found == reference.strings.end()) {
            problems.push_back(label(entry.number) + " is missing");
            continue;
        }
        const std::string& text = found->second;
        if (joined(printfConversions(text)) != joined(printfConversions(entry.conversions)))
            problems.push_back(label(entry.number) + " has conversions " + joined(printfConversions(text)) +
                               " but the engine fills " + joined(printfConversions(entry.conversions)));
        // An empty placeholder field asks for nothing. Otherwise one occurrence is enough, and the
        // field must be in lower case to match the keys of the counts.
        if (*entry.placeholder && !placeholderCounts(text).count(entry.placeholder))
            problems.push_back(label(entry.number) + " lacks " + entry.placeholder);
        // Reports both directions: an empty text the engine needs, and a filled one where
        // leftEmpty is set.
        if (text.empty() != entry.leftEmpty)
            problems.push_back(label(entry.number) + (text.empty() ? " is empty" : " is not empty"));
    }
    for (const auto& [number, text] : reference.strings) {
        if (!engineNumbers.count(number))
            problems.push_back(label(number) + " is not used by the engine");
    }
    return problems;
}
