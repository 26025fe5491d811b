// The orders in which an Array (or Vector) of narrow texts is sorted: first
// by ASCII no-case order, then case-sensitively; Sort itself keeps equal
// texts in their current order.
#pragma once

#include "core/String.h"

int CompareTextsAscending(const String& a, const String& b);
int CompareTextsDescending(const String& a, const String& b);
