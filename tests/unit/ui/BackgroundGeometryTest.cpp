/*
 * Checks the arithmetic that lays out the background, without opening a window. Band cases compare
 * the height, number and colours of the gradient's bands; placement cases compare the rectangle a
 * bitmap gets inside a target area. The expected numbers fix the direction of rounding as well as
 * the general layout.
 */
#include "ui/BackgroundGeometry.h"

#include <gtest/gtest.h>

namespace {

struct BandCase {
    int height;
    int bandHeight;
    int bandCount;
};

class BandSizes : public testing::TestWithParam<BandCase> {};

// The band height is height / 224, cut to a whole number and held within 1 to 3: 1000 / 224 gives
// 4, so 3. The count rounds up to cover the rest, so 1000 rows need 334 bands.
TEST_P(BandSizes, AreATwoHundredAndTwentyFourthOfTheHeightWithinOneToThree)
{
    const BandCase c = GetParam();
    const GradientBands bands = BandedGradient(RGB(255, 128, 0), RGB(0, 200, 40), c.height);
    EXPECT_EQ(bands.bandHeight, c.bandHeight);
    EXPECT_EQ(static_cast<int>(bands.colours.size()), c.bandCount);
    EXPECT_EQ(bands.colours.back(), RGB(0, 200, 40));
}

INSTANTIATE_TEST_SUITE_P(Heights, BandSizes,
                         testing::Values(BandCase{100, 1, 100}, BandCase{448, 2, 224}, BandCase{449, 2, 225},
                                         BandCase{1000, 3, 334}, BandCase{1, 1, 1}));

TEST(BandedGradient, StepsSpreadTheRemainderSoTheLastBandIsTheBottomColour)
{
    // 255 over 224 bands: steps of 1, and 31 bands that take one more.
    const GradientBands bands = BandedGradient(RGB(255, 0, 10), RGB(0, 0, 200), 448);
    ASSERT_EQ(bands.colours.size(), 224u);
    EXPECT_EQ(GetRValue(bands.colours[0]), 254);  // one step below the top colour
    int previous = 255, larger = 0;
    for (COLORREF colour : bands.colours) {
        const int step = previous - GetRValue(colour);
        EXPECT_TRUE(step == 1 || step == 2) << step;
        // Counts the steps of 2: 224 bands of 1 leave 255 - 224 = 31 to spread.
        larger += step == 2;
        previous = GetRValue(colour);
    }
    EXPECT_EQ(larger, 31);
    EXPECT_EQ(bands.colours.back(), RGB(0, 0, 200));
    EXPECT_EQ(GetBValue(bands.colours[0]), 10);  // -190 / 224 truncates to 0 for the first band
}

TEST(BitmapTarget, IsThePercentOfTheClientAroundItsCentre)
{
    const RECT target = BitmapTarget(RECT{0, 0, 1000, 800}, 50);
    EXPECT_EQ(target.left, 250);
    EXPECT_EQ(target.top, 200);
    EXPECT_EQ(target.right, 750);
    EXPECT_EQ(target.bottom, 600);
}

struct PlacementCase {
    int mode;
    int width, height;
    RECT expected;
};

class BitmapPlacement : public testing::TestWithParam<PlacementCase> {};

// The target is 350 x 250 in each case. In mode 1 a 100 x 50 bitmap grows 3.5 times to 350 x 175,
// and the 75 spare rows put its top at 37. In mode 2 a 400 x 300 bitmap shrinks to 333 x 250 with
// its left edge at 8.
TEST_P(BitmapPlacement, FollowsTheStretchMode)
{
    const PlacementCase c = GetParam();
    const RECT placed = PlaceBitmap(c.mode, RECT{0, 0, 350, 250}, c.width, c.height);
    EXPECT_EQ(placed.left, c.expected.left);
    EXPECT_EQ(placed.top, c.expected.top);
    EXPECT_EQ(placed.right, c.expected.right);
    EXPECT_EQ(placed.bottom, c.expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BitmapPlacement,
    testing::Values(PlacementCase{0, 100, 100, {0, 0, 350, 250}},    // stretched
                    PlacementCase{1, 100, 50, {0, 37, 350, 212}},    // fitted to the width
                    PlacementCase{1, 100, 100, {50, 0, 300, 250}},   // fitted to the height
                    PlacementCase{2, 100, 100, {75, 25, 275, 225}},  // the largest whole factor, 2
                    PlacementCase{2, 300, 200, {25, 25, 325, 225}},  // only the natural size fits
                    PlacementCase{2, 400, 300, {8, 0, 341, 250}}));  // not even that: fitted

}  // namespace
