// The files of the archive: the data area checked, the installation's
// conditional deletions, each file record installed, the end checks and the
// clean-up of pending operations that would undo the new files.
#pragma once

void ExtractFiles();
