// Which targets and directories of file records enter the uninstall list.
#pragma once

#include "core/String.h"
#include "format/FileRecord.h"

// A target (wide) of an installation-directory kind without the keep flag;
// its directory too when it lies inside the installation directory.
void RecordTargetForUninstall(const format::FileRecordFields& record, const String& target);
// A directory (wide) created for a record of an installation-directory kind
// or of the shared kind, without the keep flag.
void RecordDirectoryForUninstall(const format::FileRecordFields& record, const String& directory);
