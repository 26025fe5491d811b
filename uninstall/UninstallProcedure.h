// The uninstallation of one product, started with /u:"name": reads the
// uninstall record, asks for confirmation and undoes the installation in a
// fixed order, then reports what it could not undo.
#pragma once

#include "core/String.h"
#include "uninstall/UninstallData.h"

struct UninstallRequest {
    String uninstallName;  // wide
    bool silent = false;   // /a; ProductFlags bit 9 sets it too
    String runAfter;       // wide /r: program, started without waiting on success
};

// True when the removal completed without a recorded error; product then
// holds the recorded values the caller's self-removal needs. "No" at the
// confirmation ends the process with exit code 1.
bool Uninstall(const UninstallRequest& request, RecordedProduct& product);
