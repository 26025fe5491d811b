// Cancel on the progress page: the installation has begun to put the
// product on the machine, so what it put down is taken back before the
// sequence's cancellation ends the run.
#pragma once

// Deletes the files this run created, then the folders it recorded and the
// installation's own folders where they are empty; then the cancellation
// (message unless in automatic mode, exit code 1). Files that stood there
// before are left as they are.
[[noreturn]] void CancelStartedInstallation();
