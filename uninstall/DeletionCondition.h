// The conditions of the setup script's conditional deletions: which found
// files an entry deletes, by last-write time or by size.
#pragma once

#include "core/FileSearch.h"
#include "format/Script.h"

// Condition kinds; any kind above 6 deletes every match, as kind 0 does.
enum DeletionConditionKind : int {
    DeleteAlways = 0,
    DeleteWrittenOn = 1,  // last-write time equals the date
    DeleteWrittenOnOrAfter = 2,
    DeleteWrittenOnOrBefore = 3,
    DeleteSizeEquals = 4,  // size equals the number
    DeleteSizeAtLeast = 5,
    DeleteSizeAtMost = 6,
};

// Whether the entry deletes the found file. Dates compare with the file's
// last-write time in UTC, only by day when the value holds no time of day.
// A date kind whose value is no valid date ends the run with the
// corrupt-installer error 65.
bool DeletionConditionHolds(const format::ConditionalDeletion& entry, const FileInfo& file);
