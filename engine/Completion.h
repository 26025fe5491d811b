// The end of an installation: the batches after the files, the log with
// its closing message or summary page, the restart decision, the empty
// folders removed, then a restart, or the program of /r and the summary
// page's follow-up actions; always exit code 1.
#pragma once

[[noreturn]] void CompleteInstallation();

// The shared folder, the uninstall data folder and the installation
// directory, in this order, each removed when it is empty (apart from the
// shell's own files).
void RemoveEmptyInstallationFolders();
