/*
 * Builds bitmap files in memory and loads them into DibBitmap. One test reads back pixel values
 * and the size; the other damages a good file in three ways and expects each to be refused.
 */
#include "ui/DibBitmap.h"

#include "tests/support/BitmapFile.h"

#include <gtest/gtest.h>

namespace {

TEST(DibBitmap, PaletteIndicesAndTrueColourValuesReadFromTheTop)
{
    DibBitmap palette;
    const auto file =
        PaletteBitmapFile(3, 2, {0, 1, 2, 2, 1, 0}, {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0)});
    ASSERT_TRUE(palette.Load(file.data(), file.size()));
    EXPECT_EQ(palette.Width(), 3);
    EXPECT_EQ(palette.Height(), 2);
    EXPECT_EQ(palette.PixelValue(1, 0), 1u);
    EXPECT_EQ(palette.PixelValue(2, 0), 2u);
    // The second row of the list begins with 2, so row 1 lies below row 0 whatever order the file
    // stores them in.
    EXPECT_EQ(palette.PixelValue(0, 1), 2u);

    DibBitmap trueColour;
    const auto pixels = TrueColourBitmapFile(2, 1, {RGB(1, 2, 3), RGB(250, 251, 252)});
    ASSERT_TRUE(trueColour.Load(pixels.data(), pixels.size()));
    // True-colour values have red in the high byte, the reverse of a COLORREF, where RGB(1, 2, 3)
    // is 0x030201.
    EXPECT_EQ(trueColour.PixelValue(0, 0), 0x010203u);
    EXPECT_EQ(trueColour.PixelValue(1, 0), 0xFAFBFCu);
}

TEST(DibBitmap, RefusesWhatIsNotAnUncompressedBitmapFile)
{
    const auto good = TrueColourBitmapFile(4, 4, std::vector<COLORREF>(16, RGB(9, 9, 9)));
    auto compressed = good;
    // The compression field lies 16 bytes into the info header, which follows the 14-byte file
    // header.
    compressed[14 + 16] = BI_RLE8;
    auto truncated = good;
    // One missing byte of pixel data is enough for a refusal.
    truncated.resize(truncated.size() - 1);
    auto notBitmap = good;
    notBitmap[0] = 'P';
    for (const auto& bytes : {compressed, truncated, notBitmap}) {
        DibBitmap bitmap;
        EXPECT_FALSE(bitmap.Load(bytes.data(), bytes.size()));
        EXPECT_FALSE(bitmap.IsLoaded());
    }
}

}  // namespace
