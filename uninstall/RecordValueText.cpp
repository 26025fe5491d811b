/*
 * Formats size factors and colours as text and parses colours back, swapping between the text's
 * red-first order and COLORREF's red in the low byte.
 */
#include "uninstall/RecordValueText.h"

#include "core/CharClass.h"

String SizeFactorText(double factor)
{
    String text = String::Formatted("%.6f", factor);
    if (text.FindChar('.') >= 0) {
        // The point stops the trimming: "10.000000" becomes "10." and then "10", not "1".
        text.TrimRight("0");
        text.StripSuffixChar('.');
    }
    return text;
}

String ColorText(std::uint32_t colorref)
{
    return String::Formatted("%02X%02X%02X", colorref & 0xFF, (colorref >> 8) & 0xFF,
                             (colorref >> 16) & 0xFF);
}

int ParseColorText(const String& text)
{
    constexpr int kDigits = 6;
    const int start = text.At(0) == '#' ? 1 : 0;
    const int digits = text.Length() - start;
    if (digits < 1 || digits > kDigits)
        return -1;
    std::uint32_t rgb = 0;
    for (int i = start; i < text.Length(); ++i) {
        const int value = HexDigitValue(static_cast<unsigned char>(text.At(i)));
        if (value < 0)
            return -1;
        rgb = rgb << 4 | static_cast<std::uint32_t>(value);
    }
    // "#FF8000" gives red FF, green 80, blue 00 and so 0x0080FF; six digits at most keep the
    // result clear of -1.
    const std::uint32_t red = rgb >> 16, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return static_cast<int>(red | green << 8 | blue << 16);
}
