// File installation: one file record of the archive onto disk, under its
// overwrite rule and its kind's comparisons, with everything recorded that
// the later steps and the uninstaller need.
#pragma once

#include "format/FileRecord.h"

// `install file record`. A kind outside the kind table is the
// corrupt-installer error 110; a file that cannot be installed is recorded
// in the failure summary and the installation goes on. `index` counts the
// records before this one, of `count` in the archive: the progress bar
// goes from 28 % to 90 % over them.
void InstallFileRecord(const format::FileRecord& record, int index, int count);
