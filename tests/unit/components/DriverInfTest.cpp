// Driver INF files copied into the system's INF store and removed from it
// by the name the store gave them.
#include "components/ComponentRegistration.h"
#include "components/DriverInf.h"
#include "tests/unit/components/RegistrationTest.h"

namespace {

// Hands RegisterComponentsAfterFiles a driver list with a single INF path and compares what it
// leaves behind: the failure summary, the recorded driver lines and the log. The path that
// installs then goes on to UninstallDriverInfs with the same recorded lines, so the file that is
// removed is the one found through the record.
class DriverInfTest : public RegistrationTest {};

TEST_F(DriverInfTest, InstallsIntoTheStoreAndUninstallsByTheRecordedLine)
{
    const String inf = Copy(L"probe.inf", std::wstring(kHostileName) + L".inf");
    InstallationLists().drivers.AddCopy(inf);
    RegisterComponentsAfterFiles();
    EXPECT_EQ(Summary(), "");
    ASSERT_EQ(InstallationLists().driverLines.Count(), 1);
    const String location = WidePath(InstallationLists().driverLines.At(0));
    EXPECT_TRUE(Exists(location)) << StdNarrow(InstallationLists().driverLines.At(0));
    EXPECT_EQ(ReadFixture(location), ReadFixture(inf));
    // Fetched once and kept, because Log() also gives up the log object and the text is needed
    // again for the failure message.
    const std::string log = Log();
    EXPECT_TRUE(HasInOrder(log, {"Installing driver \"" + Logged(inf) +
                                 "\"...OK\r\nFinal driver location: " + Logged(location) + "\r\n"}))
        << log;

    UninstallDriverInfs(InstallationLists().driverLines);
    EXPECT_FALSE(Exists(location));
}

TEST_F(DriverInfTest, AMissingFileFailsWithItsCode)
{
    const String missing = In(L"missing.inf");
    InstallationLists().drivers.AddCopy(missing);
    RegisterComponentsAfterFiles();
    const std::string failure = "Installing driver \"" + Logged(missing) + "\"...FAILED!  Code 2: ";
    // A match at position 0 ties the text to the start of the summary. The system's wording after
    // "Code 2: " is left open.
    EXPECT_EQ(Summary().rfind(failure, 0), 0u) << Summary();
    EXPECT_EQ(InstallationLists().driverLines.Count(), 0);
    EXPECT_TRUE(HasInOrder(Log(), {"\r\n", failure}));
}

}  // namespace
