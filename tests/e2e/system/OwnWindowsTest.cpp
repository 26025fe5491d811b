// The close list never reaches the engine's own windows: an entry that
// ends the process of every window of the class that COM gives each
// process using it (the engine's among them) leaves the installation
// running to its end. Run in the prefix of its own, since the entry ends
// the other processes of that prefix that have such a window.
#include "tests/e2e/system/SystemState.h"

#include <gtest/gtest.h>

namespace {

TEST_F(SystemState, TheEnginesOwnWindowsAreNeverClosed)
{
    contents_.script.programsToClose = {{"OleMainThreadWndClass", "", "COM", 3, 1}};
    Install();
    ExpectInstalledIn(app_);
}

}  // namespace
