// Percent-encoding of texts placed into URLs (the notification address).
#pragma once

#include "core/String.h"

constexpr int PercentKeepSlash = 0x40;  // '/' is written as it is

// Every byte at or below 32 or at or above 128, and each of
// / % ? & " # < > ( ) [ ] ; : @ = + \ | ~ ^ ' * !, becomes "%" and two
// upper-case hexadecimal digits.
String PercentEncode(const String& text, int flags = 0);
