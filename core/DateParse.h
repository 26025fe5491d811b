// The tolerant reader behind DateTime::Parse, with the two facts it needs
// from the running system passed in, so that a parse can be reproduced.
#pragma once

#include "core/DateTime.h"

struct DateParseContext {
    // Two-digit years are moved into the century closest to this year.
    int currentYear;
    // Minutes east of UTC of local time at a moment; converts a time that
    // carries a +hhmm offset into local time.
    int (*localOffsetMinutes)(const DateTime& moment);
};

// Reads a date (weekday and month names, ordinal suffixes, day-first or
// year-month-day numbers) and then a time of day (a.m./p.m. markers, +hhmm
// offset). Returns whether a valid date or a valid time was read; a part not
// found is left cleared.
bool ParseDateTime(DateTime& value, const char* text, bool dayFirst, const DateParseContext& context);
