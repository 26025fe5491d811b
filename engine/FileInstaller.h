// File installation: one file record of the archive onto disk, under its
// overwrite rule and its kind's comparisons, with everything recorded that
// the later steps and the uninstaller need.
#pragma once

#include "format/FileRecord.h"
#include "format/RecordStream.h"

// `install file record`. A kind outside the kind table is the
// corrupt-installer error 110; a file that cannot be installed is recorded
// in the failure summary and the installation goes on. Streamed content
// that the record does not write is left to the archive, which checks it
// before the next record. `index` counts the records before this one, of
// `count` in the archive: the progress bar goes from 28 % to 90 % over them.
void InstallFileRecord(const format::FileRecordFields& record, format::RecordContent& content, int index,
                       int count);
