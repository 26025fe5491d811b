// The uninstaller's firewall step: the exceptions of the record's
// "[Firewall]" lines are removed (ports per protocol bit, programs by their
// path resolved against the installation folder).
#pragma once

#include "core/Array.h"
#include "core/String.h"

// Skipped when the firewall cannot be reached; lines that do not have four
// fields are passed over.
void RemoveFirewallExceptions(Array<String>& lines);
