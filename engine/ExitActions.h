// What the run starts as it ends, when Windows is not restarted: the /r
// command and the follow-up actions chosen on the summary page. A program
// that cannot be started is noted in Install.LOG.
#pragma once

#include "core/String.h"
#include "session/SummaryChoices.h"

// The /r command line (wide), only after an installation without failures.
void LaunchOnExit(const String& command);

// Box 1023 opens the document of script field 54, 1025 starts the program
// of field 55 in the installation directory, 1027 shows the log, 1029 opens
// field 56; in this order.
void PerformSummaryChoices(const SummaryChoices& choices);
