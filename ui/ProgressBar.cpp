/*
 * Stores the percentage before telling anyone, so a watcher calling CurrentProgress already gets
 * the new value.
 */
#include "ui/ProgressBar.h"

#include "ui/ProgressPage.h"
#include "ui/ProgressWatcher.h"

namespace {

int progress = 0;

}  // namespace

void SetProgress(int percent)
{
    progress = percent;
    ShowProgressPosition(percent);
    ProgressChanged(ProgressPart::Bar);
    PumpBetweenSteps();
}

int CurrentProgress()
{
    return progress;
}
