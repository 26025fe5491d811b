// Durations in words for people: "1 minute, 40 seconds", "1 day, 1 hours".
// The second part of a pair is always plural.
#pragma once

#include <cstdint>

#include "core/String.h"

String FormatDurationSeconds(std::int64_t seconds);
String FormatDurationMilliseconds(std::int64_t milliseconds);
