#include "ui/ProgressBar.h"

namespace {

int progress = 0;

}  // namespace

void SetProgress(int percent)
{
    progress = percent;
}

int CurrentProgress()
{
    return progress;
}
