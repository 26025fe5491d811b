/*
 * Tests that WaitMinimumStatusTime holds a status for the script's minimum, counted in
 * GetTickCount milliseconds from StatusChangedAt(), and that automatic mode skips the wait.
 */
#include "engine/StatusTime.h"
#include "session/InstallSettings.h"
#include "ui/StatusLine.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

class StatusTime : public ::testing::Test {
protected:
    // Both settings outlive a test, so they are put back here; a leftover minimum would slow later
    // waits.
    void TearDown() override
    {
        Installation().automaticMode = false;
        Installation().script.statusMinimumMs = 0;
    }
};

TEST_F(StatusTime, StatusStaysUpForTheMinimum)
{
    Installation().script.statusMinimumMs = 300;
    SetStatus(8);
    WaitMinimumStatusTime();
    EXPECT_GE(GetTickCount() - StatusChangedAt(), 300u);
}

TEST_F(StatusTime, AutomaticModeDoesNotWait)
{
    Installation().automaticMode = true;
    Installation().script.statusMinimumMs = 9999;
    SetStatus(8);
    WaitMinimumStatusTime();
    EXPECT_LT(GetTickCount() - StatusChangedAt(), 9999u);
}

}  // namespace
