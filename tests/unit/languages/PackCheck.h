#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/unit/languages/LanguagePack.h"

// The printf conversions of a text in order ("%s", "%c", "%02X", ...); "%%"
// is a literal percent sign and not listed. A "%" that starts no valid
// conversion is listed as it stands, so that it never matches a real one.
std::vector<std::string> printfConversions(const std::string& text);

// How often each engine placeholder occurs in a text, letter case ignored
// (the engine substitutes them that way), keyed by its lower-case spelling.
// "</a>" is counted with "<a>" because the greeting link needs both.
std::map<std::string, int> placeholderCounts(const std::string& text);

// The access key a button caption marks with "&" (the UTF-8 character after
// it, ASCII letters in lower case), or "" when it marks none; "&&" is a literal
// ampersand.
std::string accessKey(const std::string& caption);

// Problems of `pack` measured against `reference` (the English pack): numbers
// missing or extra, and texts whose placeholders or conversions differ.
std::vector<std::string> differencesFromReference(const LanguagePack& pack, const LanguagePack& reference);

// Problems of the reference pack against the list of numbers the engine uses:
// numbers missing or extra, conversions other than the engine fills in,
// required placeholders absent, texts empty that must not be or the other
// way round.
std::vector<std::string> differencesFromEngine(const LanguagePack& reference);
