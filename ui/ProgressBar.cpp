#include "ui/ProgressBar.h"

#include "ui/ProgressWatcher.h"

namespace {

int progress = 0;

}  // namespace

void SetProgress(int percent)
{
    progress = percent;
    ProgressChanged(ProgressPart::Bar);
}

int CurrentProgress()
{
    return progress;
}
