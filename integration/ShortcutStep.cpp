/*
 * Runs the three shortcut steps in turn; no result is looked at here, so the progress moves to 97
 * even when a link could not be made.
 */
#include "integration/ShortcutStep.h"

#include "integration/DriveRootShortcut.h"
#include "integration/ShortcutList.h"
#include "integration/TaskbarPin.h"
#include "ui/ProgressBar.h"
#include "ui/StatusLine.h"

namespace {

constexpr int kAfterShortcutsStatus = 32;
constexpr int kAfterShortcutsProgress = 97;

}  // namespace

void CreateShortcuts()
{
    ProcessShortcutList();
    CreateDriveRootShortcut();
    PinToTaskbar();
    SetProgress(kAfterShortcutsProgress);
    SetStatus(kAfterShortcutsStatus);
}
