// Texts of the project file in the encodings the archive stores.
#include "builder/TextEncoding.h"

#include <gtest/gtest.h>

TEST(TextEncoding, NarrowTextIsMarkedOnlyWhenItIsNotPlainAscii)
{
    EXPECT_EQ(markedNarrow("Acme Notes"), "Acme Notes");
    EXPECT_EQ(markedNarrow(""), "");
    EXPECT_EQ(markedNarrow("Caf\xC3\xA9"), "|Caf\xC3\xA9");
    EXPECT_EQ(markedNarrow("|pipe"), "||pipe");  // else the reader would take "pipe" as UTF-8
}

TEST(TextEncoding, CodePage1252HoldsWesternCharactersOnly)
{
    EXPECT_EQ(toCodePage1252("echo \xE2\x82\xAC \xC3\xA9"), std::optional<std::string>("echo \x80 \xE9"));
    EXPECT_EQ(toCodePage1252("\xE4\xB8\xAD"), std::nullopt);
    EXPECT_EQ(toCodePage1252("\xC2\x81"), std::nullopt);  // U+0081 has no place in code page 1252
}

TEST(TextEncoding, Utf16UsesSurrogatePairsAboveTheBasicPlane)
{
    EXPECT_EQ(toUtf16("A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"),
              (std::u16string{u'A', 0xE9, 0x4E2D, 0xD83D, 0xDE00}));
}
