// The log's side of the temporary log file, for the finishing step.
#pragma once

class BlockFile;

// Appends everything written to the temporary log so far to destination,
// up to the first write that fails.
void CopyTemporaryLogTo(BlockFile& destination);

// Deletes the temporary log; later lines are appended to Install.LOG.
void SendLinesToInstallLog();
