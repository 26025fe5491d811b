// Conversions between wide counts (code units) and byte counts that keep the
// whole-text sentinel and never overflow.
#pragma once

#include "core/String.h"

inline int UnitsToBytes(int n)
{
    if (n >= 0x40000000)
        return kWholeText;
    if (n <= -0x40000000)
        return -kWholeText;
    return n * 2;
}
