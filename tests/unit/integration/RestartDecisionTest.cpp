#include "integration/RestartDecision.h"

#include "engine/InstallSettings.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kNeeded = 1ull << 14;
constexpr std::uint64_t kAsk = 1ull << 41;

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

INSTANTIATE_TEST_SUITE_P(Table, RestartChoices,
                         ::testing::Values(ChoiceCase{0, false, RestartChoice::NotNeeded},
                                           ChoiceCase{kAsk, true, RestartChoice::NotNeeded},
                                           ChoiceCase{kNeeded, true, RestartChoice::Restart},
                                           ChoiceCase{kNeeded | kAsk, true, RestartChoice::AskUser},
                                           ChoiceCase{kNeeded, false, RestartChoice::AskUser},
                                           ChoiceCase{kNeeded | kAsk, false, RestartChoice::AskUser}));

TEST(RestartDecided, AutomaticModeDecidesWithoutAQuestion)
{
    Installation().automaticMode = true;
    Installation().script.productFlags = kNeeded;
    EXPECT_TRUE(RestartDecided(nullptr));
    Installation().script.productFlags = 0;
    EXPECT_FALSE(RestartDecided(nullptr));
}

}  // namespace
