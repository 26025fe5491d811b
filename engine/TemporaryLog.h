// The log's side of the temporary log file, for the finishing step.
#pragma once

class BlockFile;

// Appends everything written to the temporary log so far to destination.
// True when there was nothing to copy or all of it was copied.
bool CopyTemporaryLogTo(BlockFile& destination);

// Deletes the temporary log; later lines are appended to Install.LOG.
void SendLinesToInstallLog();
