/*
 * Checks that tick differences are taken modulo 2^32, so a counter that has wrapped past zero
 * still gives the true elapsed time.
 */
#include "core/Ticks.h"

#include <gtest/gtest.h>

#include "core/Win32.h"

namespace {

TEST(Ticks, ElapsedTimeSurvivesTheWrapAround)
{
    EXPECT_EQ(0x200u, TicksBetween(0xFFFFFF00u, 0x100u));
    EXPECT_EQ(0u, TicksBetween(0xFFFFFFFFu, 0xFFFFFFFFu));
    EXPECT_EQ(1u, TicksBetween(0xFFFFFFFFu, 0u));
    EXPECT_EQ(250u, TicksBetween(1000u, 1250u));
}

TEST(Ticks, ElapsedMsCountsFromATickInThePast)
{
    EXPECT_GE(ElapsedMs(GetTickCount() - 60000), 60000u);
}

}  // namespace
