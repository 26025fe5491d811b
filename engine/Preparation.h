// Everything between the chosen directory and the first file: the progress
// page, the log, the uninstall data and shared folders, the size estimate
// and the batches that run before the files.
#pragma once

void PrepareInstallation();
