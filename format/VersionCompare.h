#pragma once
#include <string_view>

namespace format {

// Negative when `a` is the lower version, 0 when equal, positive when higher.
// Digit runs are numbers, a "." before the first number counts as 0, the last
// letter is a suffix that decides between equal number lists; "2.10" > "2.9",
// "1.0" < "1.0.0", "1.0b" > "1.0a".
int compareVersions(std::string_view a, std::string_view b);

}  // namespace format
