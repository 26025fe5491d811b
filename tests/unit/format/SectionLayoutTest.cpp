/*
 * Checks how layoutSection fills a section up to the alignment unit: inside a plain archive, after
 * an enciphered one, or not at all.
 */
#include "format/SectionLayout.h"

#include <gtest/gtest.h>

namespace format {
namespace {

TEST(SectionLayout, PlainArchiveIsPaddedInsideToWholeUnits)
{
    for (bool inFile : {false, true}) {
        const SectionLayout layout = layoutSection(47, 1000, 3000, false, inFile, 0x1000);
        // 47 + 1000 + 3000 = 4047, which leaves 49 bytes to fill in a unit of 4096.
        EXPECT_EQ(layout.scriptPadding, 0x1000u - 4047u);
        EXPECT_EQ(layout.archiveSize, 0x1000u);
        EXPECT_EQ(layout.rawSize, 0x1000u);
        EXPECT_EQ(layout.virtualSize, 0x1000u);
    }
    // 48 + 4048 is exactly one unit, so no padding is added.
    EXPECT_EQ(layoutSection(48, 0x1000 - 48, 0, false, false, 0x1000).scriptPadding, 0u);
}

TEST(SectionLayout, EncipheredArchiveIsPaddedAfterItInTheImage)
{
    const SectionLayout layout = layoutSection(55, 1000, 3000, true, false, 0x1000);
    EXPECT_EQ(layout.scriptPadding, 0u);
    EXPECT_EQ(layout.archiveSize, 4055u);
    EXPECT_EQ(layout.virtualSize, 4055u);
    EXPECT_EQ(layout.rawSize, 0x1000u);
    EXPECT_EQ(layout.sectionPadding(), 0x1000u - 4055u);
}

TEST(SectionLayout, EncipheredArchiveWithTheDataInTheFileStaysUnaligned)
{
    const SectionLayout layout = layoutSection(55, 1000, 3000, true, true, 0x1000);
    EXPECT_EQ(layout.rawSize, 4055u);
    EXPECT_EQ(layout.sectionPadding(), 0u);
}

}  // namespace
}  // namespace format
