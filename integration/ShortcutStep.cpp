#include "integration/ShortcutStep.h"

#include "integration/DriveRootShortcut.h"
#include "integration/ShortcutList.h"
#include "integration/TaskbarPin.h"
#include "ui/StatusLine.h"

namespace {

constexpr int kAfterShortcutsStatus = 32;

}  // namespace

void CreateShortcuts()
{
    ProcessShortcutList();
    CreateDriveRootShortcut();
    PinToTaskbar();
    SetStatus(kAfterShortcutsStatus);
}
