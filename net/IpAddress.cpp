/*
 * Converts IPv4 addresses between dotted text and four bytes. Parsing goes octet by octet along
 * one moving text pointer and fills a local address, which is handed over once the whole text has
 * passed.
 */
#include "net/IpAddress.h"

namespace {

// One number of 0-255 at text; advances text past its digits.
bool ParseOctet(const char*& text, unsigned char& octet)
{
    int value = 0;
    int digits = 0;
    while (*text >= '0' && *text <= '9') {
        value = value * 10 + (*text - '0');
        // Stops "256" at its third digit and "0001" at its fourth; "010" is read as decimal 10.
        if (++digits > 3 || value > 255)
            return false;
        ++text;
    }
    octet = static_cast<unsigned char>(value);
    return digits > 0;
}

}  // namespace

bool ParseIPv4(const char* text, IP_Address& out, bool whole)
{
    if (!text)
        return false;
    IP_Address parsed;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && *text++ != '.')
            return false;
        if (!ParseOctet(text, parsed.bytes[i]))
            return false;
    }
    if (whole && *text)
        return false;
    out = parsed;
    return true;
}

String IPv4Text(const IP_Address& address)
{
    String text;
    if (!address.IsNone())
        text.Format("%d.%d.%d.%d", address.bytes[0], address.bytes[1], address.bytes[2], address.bytes[3]);
    return text;
}
