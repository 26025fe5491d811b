// The plain-text crash report: the fault, the product, the thread, the
// process and the system, the processor registers, the loaded modules and
// the call stack, each line ending in "\r\n".
#pragma once

#include "core/String.h"
#include "crash/CrashRecord.h"

void BuildCrashReport(const CrashRecord& record, String& sink);
