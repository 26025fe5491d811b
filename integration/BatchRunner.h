// Runs a batch text of the setup script with the system's command
// interpreter, through a "SETUPBAT.BAT" that first defines the
// installation's folders and names as environment variables.
#pragma once

#include "core/String.h"

// The file names the runner writes beside each other and deletes afterwards.
constexpr const wchar_t* kBatchFileName = L"SETUPBAT.BAT";
constexpr const wchar_t* kBatchCaptureFileName = L"ps_batch.log";

// text: narrow commands in code page 1252. With a caption ("Pre-Installation
// Batch") the run is announced in the log and its output captured into it.
// True when the batch ran (its own exit code is not examined) or the text is
// empty; false when the interpreter is missing, the batch file cannot be
// written, the interpreter cannot be started or it could not find the batch
// file (its exit code 9009).
bool RunBatch(const String& text, bool hidden, const char* caption);
