// The restore point of a crafted installer under Wine, whose System
// Restore answers every request with failure: the log shows the reason and
// no closing is attempted. Without "srclient.dll" (RestorePointWithoutComponents, run
// with the library switched off) the reason says so.
#include "tests/e2e/system/SystemState.h"

#include <gtest/gtest.h>

namespace {

class RestorePoint : public SystemState {
protected:
    void ExpectLogged(const char* reason)
    {
        contents_.productFlags2 |= format::product_flag2::RestorePoint;
        Install();
        ExpectInstalledIn(app_);
        const std::string log = Log();
        EXPECT_NE(log.find(std::string("Creating restore point...FAILED\r\n") + reason + "\r\n\r\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("Failed to commit restore point."), std::string::npos) << log;
    }
};

TEST_F(RestorePoint, TheStubsFailureIsLoggedAndNothingIsClosed)
{
    ASSERT_NE(LoadLibraryW(L"srclient.dll"), nullptr);
    ExpectLogged("Failed, code 0: ");
}

using RestorePointWithoutComponents = RestorePoint;

TEST_F(RestorePointWithoutComponents, AnAbsentSystemRestoreIsLogged)
{
    ASSERT_EQ(LoadLibraryW(L"srclient.dll"), nullptr) << "run with srclient switched off";
    ExpectLogged("System Restore is not present.");
}

}  // namespace
