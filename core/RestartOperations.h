// File operations carried out by the system at its next start, through the
// delay-until-reboot move (the "PendingFileRenameOperations" value). Names are
// UTF-16.
#pragma once

#include "core/String.h"

bool ScheduleDeletionAtRestart(const String& path);
// Replaces an existing dest; success leaves ERROR_BUSY (170) as the last
// error, so that callers can tell a scheduled move from a completed one.
bool ScheduleMoveAtRestart(const String& source, const String& dest);
