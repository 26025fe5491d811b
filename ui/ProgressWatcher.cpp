/*
 * Holds one optional callback; setting another replaces it, and without one changes pass silently.
 */
#include "ui/ProgressWatcher.h"

namespace {

ProgressWatcher watcher = nullptr;

}  // namespace

void WatchProgress(ProgressWatcher newWatcher)
{
    watcher = newWatcher;
}

void ProgressChanged(ProgressPart changed)
{
    if (watcher)
        watcher(changed);
}
