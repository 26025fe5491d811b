#pragma once
#include <cstdint>

namespace format {

// The 24-byte date of the script (field 9) and of a file record: six i32.
// month 0 = no date; a negative hour = no time of day.
struct DateFields {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = -1;
    int32_t minute = 0;
    int32_t second = 0;

    bool operator==(const DateFields&) const = default;
};

}  // namespace format
