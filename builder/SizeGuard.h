#pragma once
// The sizes up to which the engine, a 32-bit process, is known to install a
// product: beyond them an installer may stop with "Out Of Memory". The
// engine holds the whole ".setup" section in its address space (under Wine
// the loader copies it into private memory) and a file's content once more
// while it is written. Measured: a 1 GiB file failed, and so did a 1.5 GiB
// data area; these limits keep a wide margin below both.
#include "builder/BuildPlan.h"
#include "builder/Diagnostics.h"

#include <cstdint>

constexpr uint64_t kLargestSafeFile = uint64_t{512} << 20;
constexpr uint64_t kLargestSafeDataArea = uint64_t{1} << 30;

// Warns about a file beyond kLargestSafeFile.
void warnAboutFileSizes(const BuildPlan& plan, Diagnostics& diagnostics);
// Warns about a data area beyond kLargestSafeDataArea (known once built).
void warnAboutDataArea(uint64_t dataAreaBytes, Diagnostics& diagnostics);
