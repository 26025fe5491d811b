// Runs the crash probe as a child process: its fault, its installation
// folder, and what it left in Install.LOG.
#pragma once

#include "tests/support/ProgramRun.h"

#include <string>

// The probe's command line for a fault kind and an installation folder.
std::wstring ProbeCommandLine(const wchar_t* probe, const wchar_t* fault, const std::wstring& folder);

// The report that follows "INSTALLER CRASHED!\r\n" at the end of a log, or
// "<no report>".
std::string ReportOfLog(const std::string& log);
