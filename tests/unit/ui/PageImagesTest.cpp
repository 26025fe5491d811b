/*
 * Checks the bitmaps that PageImage gives for an id: that they load, that asking again gives the
 * same handle, and that their pixels show the expected content. SectionOf turns a handle into its
 * DIB section, and PixelAt then reads straight from the bitmap's memory, so the images have to be
 * DIB sections. The alpha test counts from kNextImage to kRetryImage and therefore needs those ids
 * to be consecutive.
 */
#include "ui/PageImages.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct ImageCase {
    int id;
    int width;
    int height;
    int bits;
};

// The program links the page templates and images of the engine's resources.
const ImageCase kImages[] = {
    {kSideImage, 212, 424, 24}, {kBannerImage, 600, 64, 24}, {kNextImage, 64, 64, 32},
    {kCancelImage, 64, 64, 32}, {kBrowseImage, 64, 64, 32},  {kRetryImage, 64, 64, 32},
};

DIBSECTION SectionOf(HBITMAP bitmap)
{
    DIBSECTION section = {};
    // GetObjectW fills the whole structure only for a DIB section; for other bitmaps it returns
    // the smaller size of a BITMAP, and the pixel pointer would be unusable.
    EXPECT_EQ(GetObjectW(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
    return section;
}

// The pixel's bytes (blue, green, red[, alpha]), row 0 at the top.
const std::uint8_t* PixelAt(const DIBSECTION& section, int x, int y)
{
    const BITMAP& bitmap = section.dsBm;
    // A positive height means the rows are stored bottom-up: in an image 424 rows high, y 0 is
    // stored row 423.
    const int row = section.dsBmih.biHeight > 0 ? bitmap.bmHeight - 1 - y : y;
    return static_cast<const std::uint8_t*>(bitmap.bmBits) + row * bitmap.bmWidthBytes +
           x * (bitmap.bmBitsPixel / 8);
}

TEST(PageImages, EachLoadsOnceInItsSizeAndDepth)
{
    for (const ImageCase& image : kImages) {
        HBITMAP bitmap = PageImage(image.id);
        ASSERT_NE(bitmap, nullptr) << image.id;
        EXPECT_EQ(PageImage(image.id), bitmap) << image.id;
        const DIBSECTION section = SectionOf(bitmap);
        EXPECT_EQ(section.dsBm.bmWidth, image.width) << image.id;
        EXPECT_EQ(section.dsBm.bmHeight, image.height) << image.id;
        EXPECT_EQ(section.dsBm.bmBitsPixel, image.bits) << image.id;
    }
    EXPECT_EQ(PageImage(kSideImage - 1), nullptr);
    EXPECT_EQ(PageImage(kRetryImage + 1), nullptr);
}

TEST(PageImages, TheSideImageHasItsSkyAtTheTop)
{
    const DIBSECTION side = SectionOf(PageImage(kSideImage));
    const std::uint8_t* sky = PixelAt(side, 0, 0);
    const std::uint8_t* grass = PixelAt(side, 0, 423);
    EXPECT_GT(sky[0], sky[1]);      // blue over green
    EXPECT_GT(grass[1], grass[0]);  // green over blue
}

TEST(PageImages, ButtonImagesKeepTheirAlpha)
{
    for (int id = kNextImage; id <= kRetryImage; ++id) {
        const DIBSECTION button = SectionOf(PageImage(id));
        // Needs at least one fully transparent and one fully opaque pixel, so alpha bytes that are
        // all 0 or all 255 fail.
        bool clear = false, opaque = false;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const std::uint8_t alpha = PixelAt(button, x, y)[3];
                clear = clear || alpha == 0;
                opaque = opaque || alpha == 255;
            }
        EXPECT_TRUE(clear && opaque) << id;
    }
}

}  // namespace
