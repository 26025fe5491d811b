/*
 * Feeds a table of firewall lines to two readers, the one for installation and the one for
 * recorded lines, and checks which of them accepts a line. The fields are then compared for the
 * recorded reader's result. The two differ in one row, so neither can stand in for the other.
 */
#include "integration/FirewallLine.h"

#include <gtest/gtest.h>

namespace {

// The last four members count only when uninstallerReads is true; the test returns before
// comparing them otherwise.
struct LineCase {
    const char* line;
    bool installationReads;
    bool uninstallerReads;
    bool isPort;
    int port;
    int protocols;
    bool keep;
};

class FirewallLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(FirewallLines, HaveFourFields)
{
    const LineCase& c = GetParam();
    FirewallLine entry;
    EXPECT_EQ(ReadFirewallLine(String(c.line), entry), c.installationReads);
    FirewallLine recorded;
    ASSERT_EQ(ReadRecordedFirewallLine(String(c.line), recorded), c.uninstallerReads);
    if (!c.uninstallerReads)
        return;
    EXPECT_EQ(recorded.isPort, c.isPort);
    EXPECT_EQ(recorded.port, c.port);
    EXPECT_EQ(recorded.protocols, c.protocols);
    EXPECT_EQ(recorded.keep, c.keep);
}

// "80a" is not all digits, so it is no port and the number stays 0. A last field of "10" counts as
// keep. In "8080;;Web;3;0" the recorded reader passes over the empty field and finds four, while
// the installation reader refuses the line.
INSTANTIATE_TEST_SUITE_P(Table, FirewallLines,
                         ::testing::Values(LineCase{"8080;Web;3;0", true, true, true, 8080, 3, false},
                                           LineCase{"53;DNS;2;1", true, true, true, 53, 2, true},
                                           LineCase{"bin\\app.exe;App;0;10", true, true, false, 0, 0, true},
                                           LineCase{"80a;Web;1;0", true, true, false, 0, 1, false},
                                           LineCase{"8080;Web;3", false, false, false, 0, 0, false},
                                           LineCase{"", false, false, false, 0, 0, false},
                                           LineCase{"8080;;Web;3;0", false, true, true, 8080, 3, false},
                                           LineCase{"1;2;3;4;5", false, false, false, 0, 0, false}));

}  // namespace
