// The installer's crash routine: the report goes into Install.LOG after
// "INSTALLER CRASHED!", the crash dialog shows it, and "Inform Us" sends it.
#pragma once

#include "crash/CrashRecord.h"

// True (the program ends now) after "Inform Us"; false otherwise.
bool InstallerCrashRoutine(const CrashRecord& record);
