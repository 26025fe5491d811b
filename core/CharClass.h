// Character classes and case mapping of the raw-text routines. Work on byte
// values or UTF-16 code units alike (pass them unsigned).
#pragma once

inline bool IsDigit(unsigned c)
{
    return c - '0' < 10u;
}
inline bool IsAsciiUpper(unsigned c)
{
    return c - 'A' < 26u;
}
inline bool IsAsciiLower(unsigned c)
{
    return c - 'a' < 26u;
}
inline bool IsAsciiLetter(unsigned c)
{
    return IsAsciiUpper(c) || IsAsciiLower(c);
}
inline bool IsBlank(unsigned c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
inline bool IsLineBreak(unsigned c)
{
    return c == '\n' || c == '\r';
}

// -1 when c is not a hexadecimal digit (either case).
inline int HexDigitValue(unsigned c)
{
    if (IsDigit(c))
        return static_cast<int>(c - '0');
    if (c - 'a' < 6u)
        return static_cast<int>(c - 'a' + 10);
    if (c - 'A' < 6u)
        return static_cast<int>(c - 'A' + 10);
    return -1;
}
inline bool IsHexDigit(unsigned c)
{
    return HexDigitValue(c) >= 0;
}

// Word characters of the whole-word search: ASCII letters, digits and '_',
// with highBytes also 128..255.
inline bool IsWordChar(unsigned c, bool highBytes)
{
    return IsAsciiLetter(c) || IsDigit(c) || c == '_' || (highBytes && c - 128u < 128u);
}

inline unsigned ToLowerAsciiChar(unsigned c)
{
    return IsAsciiUpper(c) ? c + 32 : c;
}
inline unsigned ToUpperAsciiChar(unsigned c)
{
    return IsAsciiLower(c) ? c - 32 : c;
}

// Latin-1 letters: 192..214 and 216..222 upper, 224..246 and 248..254 lower;
// 255 (y diaeresis) pairs with code unit 376.
inline bool IsLatin1Upper(unsigned c)
{
    return (c - 192u < 31u && c != 215) || c == 376;
}
inline bool IsLatin1Lower(unsigned c)
{
    return (c - 224u < 32u && c != 247);
}

inline unsigned ToUpperLatin1(unsigned c)
{
    if (IsAsciiLower(c))
        return c - 32;
    if (c == 255)
        return 376;
    if (IsLatin1Lower(c))
        return c - 32;
    return c;
}

inline unsigned ToLowerLatin1(unsigned c)
{
    if (IsAsciiUpper(c))
        return c + 32;
    if (c == 376)
        return 255;
    if (IsLatin1Upper(c))
        return c + 32;
    return c;
}
