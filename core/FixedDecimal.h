// The exact decimal digits of a double in fixed-point notation, rounded as
// C's printf rounds "%.Nf": on the exact binary value, a tie to the even
// digit.
#pragma once

// The most fractional digits of a double that can be non-zero; every digit
// after them is 0.
constexpr int kMaxExactDecimals = 1074;

// Enough for the largest double's 309 integer digits followed by
// kMaxExactDecimals fractional ones.
constexpr int kFixedDigitsCapacity = 309 + kMaxExactDecimals;

// Writes round(magnitude * 10^decimals) as a decimal integer into `digits`
// (not terminated), padded with leading zeros to at least decimals + 1
// digits, and returns the count. The magnitude is finite and not negative;
// decimals is 0 to kMaxExactDecimals; `digits` holds kFixedDigitsCapacity.
int FixedDigits(double magnitude, int decimals, char* digits);
