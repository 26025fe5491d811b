// The date and time of a file record against an existing file's last-write
// time. Both are taken as UTC and have the record's six fields.
#pragma once

#include "core/String.h"
#include "format/DateFields.h"

// A date part (month not 0) and a time of day (hour not negative).
bool IsValidRecordDate(const format::DateFields& date);

// Positive when a is the later one. A missing date part is later than any
// date; on the same day a missing time of day is later than any time; times
// at most one second apart are equal.
int CompareRecordDates(const format::DateFields& a, const format::DateFields& b);

// "%d/%02d/%02d %02d:%02d:%02d": year, month, day, hour, minute, second.
String RecordDateText(const format::DateFields& date);

// The last-write time of an existing file (wide path); false when it cannot
// be read.
bool ReadLastWriteDate(const String& path, format::DateFields& date);

// Creation and last-write time of an open file (a valid date only).
bool StampFileTimes(void* handle, const format::DateFields& date);
