/*
 * Checks how the need for a restart and the automatic mode combine into a choice. The table passes
 * flags and mode straight to RestartChoiceFor, while the separate test puts them into the shared
 * Installation() settings before it calls RestartDecided.
 */
#include "integration/RestartDecision.h"

#include "format/ProductFlags.h"
#include "session/InstallSettings.h"

#include <gtest/gtest.h>

namespace {

struct ChoiceCase {
    std::uint64_t flags;
    bool automatic;
    RestartChoice choice;
};

class RestartChoices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RestartChoices, FollowTheNeedAndTheMode)
{
    EXPECT_EQ(RestartChoiceFor(GetParam().flags, GetParam().automatic), GetParam().choice);
}

// AskRestartInAutomaticMode alone gives NotNeeded. Together with RestartNeeded it turns Restart
// into AskUser in automatic mode; outside that mode a needed restart gives AskUser with or without
// it.
INSTANTIATE_TEST_SUITE_P(
    Table, RestartChoices,
    ::testing::Values(
        ChoiceCase{0, false, RestartChoice::NotNeeded},
        ChoiceCase{format::product_flag::AskRestartInAutomaticMode, true, RestartChoice::NotNeeded},
        ChoiceCase{format::product_flag::RestartNeeded, true, RestartChoice::Restart},
        ChoiceCase{format::product_flag::RestartNeeded | format::product_flag::AskRestartInAutomaticMode,
                   true, RestartChoice::AskUser},
        ChoiceCase{format::product_flag::RestartNeeded, false, RestartChoice::AskUser},
        ChoiceCase{format::product_flag::RestartNeeded | format::product_flag::AskRestartInAutomaticMode,
                   false, RestartChoice::AskUser}));

TEST(RestartDecided, AutomaticModeDecidesWithoutAQuestion)
{
    Installation().automaticMode = true;
    Installation().script.productFlags = format::product_flag::RestartNeeded;
    EXPECT_TRUE(RestartDecided(nullptr));
    Installation().script.productFlags = 0;
    EXPECT_FALSE(RestartDecided(nullptr));
}

}  // namespace
