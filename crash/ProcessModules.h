// The modules loaded into the running process, for the crash report.
#pragma once

#include "core/String.h"
#include "core/Vector.h"

#include <cstdint>

struct ProcessModule {
    String path;  // full path, ANSI
    String name;  // file name, ANSI
    std::uint32_t base = 0;
    std::uint32_t size = 0;

    bool Holds(std::uint32_t address) const { return address >= base && address - base < size; }
};

// Fills modules through the tool-help snapshot, else through psapi; true
// when at least one module was found. A fault on the way ends the
// enumeration with what it found so far.
bool EnumerateModules(Vector<ProcessModule>& modules);

// The module whose range holds address, or null.
const ProcessModule* ModuleHolding(const Vector<ProcessModule>& modules, std::uint32_t address);
