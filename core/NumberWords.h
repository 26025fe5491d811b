// English numbers in words, for dates and amounts.
#pragma once

#include "core/String.h"

enum class NumberStyle {
    Plain,    // Two Thousand Five
    Year,     // Nineteen Eighty Four, Nineteen Oh Five
    Cheque,   // ... and 45/100, ... and No/100
    Eighths,  // ... and Three Eighths, ... and 123/1000
    Decimal,  // ... Point Two Five
};

// The cardinal in words; "Negative " before negative numbers. The plain and
// year styles ignore a fraction.
String NumberWords(double x, NumberStyle style = NumberStyle::Plain);

// Twelfth, Twenty First, One Hundredth ...
String OrdinalWords(int n);

// The decimal number with "st", "nd", "rd" or "th".
String OrdinalSuffix(int n);
