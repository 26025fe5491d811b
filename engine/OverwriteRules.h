// Whether a file record is written over what is at its target: the record's
// overwrite rule, then the comparisons of its kind against an existing file.
// Every refusal is logged with the target; some enter it in the uninstall
// list all the same.
#pragma once

#include "core/String.h"
#include "engine/TargetExistence.h"
#include "format/FileRecord.h"

// The rule of file flags & 0x1C: 4 skip, 8 only over an existing file, 12
// only when none exists, 16 only when the existing file is not newer.
bool OverwriteRuleAllows(const format::FileRecordFields& record, const String& target,
                         TargetExistence& existing);

// False when an existing file at the target is kept: kinds 1 and 4 compare
// it by date, kinds 6 to 9 by version text and date; other kinds always
// replace it. Only those kinds ask whether it exists.
bool ReplacesExistingFile(const format::FileRecordFields& record, const String& target,
                          TargetExistence& existing);
