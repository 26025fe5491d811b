/*
 * Pins IsRtf to a case-sensitive match of the five characters {\rtf at the very start of the text.
 */
#include "core/RtfDetection.h"

#include <gtest/gtest.h>

TEST(RtfDetectionTest, OnlyAnExactRtfOpeningCounts)
{
    EXPECT_TRUE(IsRtf(String("{\\rtf1\\ansi hello}")));
    EXPECT_TRUE(IsRtf(String("{\\rtf")));
    EXPECT_FALSE(IsRtf(String("{\\RTF1")));
    EXPECT_FALSE(IsRtf(String(" {\\rtf1")));
    EXPECT_FALSE(IsRtf(String("{\\rt")));
    EXPECT_FALSE(IsRtf(String()));
}
