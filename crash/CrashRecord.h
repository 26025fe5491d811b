// What the top-level filter captures at a fault, for the report builder.
#pragma once

#include "core/Win32.h"

#include <cstdint>

struct CrashRecord {
    std::uint32_t code = 0;         // the system exception code
    bool inHandler = false;         // set while the crash routine runs
    std::uint32_t address = 0;      // the faulting instruction
    std::uint32_t dataAddress = 0;  // access violations: the address read or written
    bool continuable = false;       // the system did not mark the exception non-continuable
    bool write = false;             // access violations: the access was a write
    CONTEXT context = {};           // the processor state of the faulting thread
};

// Called on the faulting thread with the captured record: true ends the
// program now, false leaves the fault to the system's own handling.
using CrashRoutine = bool (*)(const CrashRecord& record);
