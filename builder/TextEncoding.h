#pragma once
// Conversions from the project file's UTF-8 to the encodings the archive
// stores: marked narrow text, code page 1252 and UTF-16LE.
#include <optional>
#include <string>
#include <string_view>

// Narrow text under the marker convention: pure ASCII stays as it is, any
// other text (or one that itself begins with "|") becomes "|" + UTF-8.
std::string markedNarrow(std::string_view utf8);

// Code page 1252 bytes, or nothing when a character has no place in it.
std::optional<std::string> toCodePage1252(std::string_view utf8);

// UTF-16 code units (host order; the writer stores them little-endian).
std::u16string toUtf16(std::string_view utf8);
// UTF-8 from UTF-16 code units; a lone surrogate is kept as its own code.
std::string toUtf8(std::u16string_view utf16);

// How many UTF-16 code units a UTF-8 text takes.
size_t utf16Length(std::string_view utf8);

// A text compared as Windows compares names ignoring case: every UTF-16 code
// unit upper-cased by the simple mapping (UTF-8 in, UTF-8 out).
std::string foldedCase(std::string_view utf8);
