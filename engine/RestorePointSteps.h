// The installation's System Restore point (`ProductFlags2` bit 1): opened
// before the files, closed after the post-installation batch and the
// desktop refresh.
#pragma once

// Status text 97 while it is opened; the log shows "Creating restore
// point..." and "OK", or "FAILED" with the reason, after which the bit is
// cleared and no closing is attempted.
void OpenInstallationRestorePoint();
// Logs "Failed to commit restore point." when the closing fails.
void CloseInstallationRestorePoint();
