// The position of the progress page's bar, in percent. The steps of the
// installation and the uninstallation set it; each change shows on the page
// when it is open and keeps the run's windows alive.
#pragma once

void SetProgress(int percent);
// 0 before the first step sets it.
int CurrentProgress();
