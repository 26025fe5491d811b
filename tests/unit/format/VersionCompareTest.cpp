/*
 * Compares pairs of version strings from a table, one parameterised test per row. The rows go
 * through sign, so only the direction of the result counts, not its size. A row is checked both
 * ways round, and swapping the arguments must flip the sign.
 */
#include "format/VersionCompare.h"

#include <gtest/gtest.h>

namespace format {
namespace {

int sign(int value)
{
    // Reduces a result to -1, 0 or 1: 7 gives 1 - 0 = 1, and -3 gives 0 - 1 = -1.
    return (value > 0) - (value < 0);
}

struct VersionCase {
    const char* first;
    const char* second;
    int expected;
};

class VersionCompare : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionCompare, OrdersAsDefined)
{
    const VersionCase& c = GetParam();
    EXPECT_EQ(sign(compareVersions(c.first, c.second)), c.expected) << c.first << " vs " << c.second;
    // Negating 0 leaves 0, so equal pairs must be equal in both directions.
    EXPECT_EQ(sign(compareVersions(c.second, c.first)), -c.expected) << c.second << " vs " << c.first;
}

INSTANTIATE_TEST_SUITE_P(Table, VersionCompare,
                         ::testing::Values(VersionCase{"2.10", "2.9", 1}, VersionCase{"1.0", "1.0.0", -1},
                                           VersionCase{"1.0b", "1.0a", 1}, VersionCase{"31.0.5", "31.0.5", 0},
                                           VersionCase{"1.0a", "1.0", 1},
                                           VersionCase{".5", "0.5", 0},      // leading "." counts as 0
                                           VersionCase{"#1-2", "1.2", 0},    // other characters skipped
                                           VersionCase{"1.2ab", "1.2b", 0},  // the last letter is the suffix
                                           VersionCase{"", "0", -1}, VersionCase{"31.0.4", "31.0.5", -1}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace format
