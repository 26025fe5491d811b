// The position of the progress page's bar, in percent. The steps of the
// installation set it; the page that draws it arrives with the wizard.
#pragma once

void SetProgress(int percent);
// 0 before the first step sets it.
int CurrentProgress();
