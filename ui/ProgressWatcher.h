// One function told after every change of the progress bar or the status
// line, for following an installation's progress from outside the page
// (the tests that check the values and texts a real installation goes
// through).
#pragma once

enum class ProgressPart { Bar, StatusLine };

using ProgressWatcher = void (*)(ProgressPart changed);

// nullptr stops watching.
void WatchProgress(ProgressWatcher watcher);
void ProgressChanged(ProgressPart changed);
