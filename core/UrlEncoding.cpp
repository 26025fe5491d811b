/*
 * Percent-encodes a text byte by byte, NeedsEncoding deciding whether each becomes three
 * characters or stays as it is.
 */
#include "core/UrlEncoding.h"

#include <cstring>

namespace {

const char kEncodedCharacters[] = "/%?&\"#<>()[];:@=+\\|~^'*!";

bool NeedsEncoding(unsigned char byte, int flags)
{
    // Also keeps zero from strchr, which would match the terminator.
    if (byte <= 32 || byte >= 128)
        return true;
    if (byte == '/' && (flags & PercentKeepSlash))
        return false;
    return std::strchr(kEncodedCharacters, byte) != nullptr;
}

}  // namespace

String PercentEncode(const String& text, int flags)
{
    static const char kHexDigits[] = "0123456789ABCDEF";
    String encoded;
    encoded.Reserve(text.Length() + text.Length() / 2);
    for (int i = 0; i < text.Length(); ++i) {
        // Unsigned, so that byte >> 4 stays within 0 to 15.
        auto byte = static_cast<unsigned char>(text.At(i));
        if (NeedsEncoding(byte, flags)) {
            encoded.AppendChar('%');
            // High half first: '?' is 0x3F and becomes %3F.
            encoded.AppendChar(kHexDigits[byte >> 4]);
            encoded.AppendChar(kHexDigits[byte & 0xF]);
        } else {
            encoded.AppendChar(static_cast<char>(byte));
        }
    }
    return encoded;
}
