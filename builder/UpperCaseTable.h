#pragma once
// The simple upper-case mapping of the Basic Multilingual Plane beyond ASCII
// (the mapping Windows applies when it compares names ignoring case), as
// sorted runs: code points first, first + step, ... up to last map to
// themselves plus delta.
#include <cstddef>
#include <cstdint>

struct UpperCaseRun {
    uint16_t first;
    uint16_t last;
    uint8_t step;
    int32_t delta;
};

extern const UpperCaseRun kUpperCaseRuns[];
extern const size_t kUpperCaseRunCount;
