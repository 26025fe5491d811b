/*
 * Checks how an uninstaller image is made from an installer file, with or without its ".setup"
 * section, and when the stub checksum counts. The tests work on a small made-up file from
 * sample(), whose SetupSection has to agree with the headers written into it. Each failure test
 * changes one value of that description and expects the matching Code.
 */
#include "format/ByteWriter.h"
#include "format/PeLayout.h"
#include "format/UninstallerImage.h"

#include <gtest/gtest.h>

namespace format {
namespace {

constexpr uint32_t kPe = 0x80;
// The section table follows the optional header, which takes 224 bytes here.
constexpr uint32_t kTable = kPe + kOptionalHeaderStart + 224;

// Headers in 0x400 bytes, then sections of 0x200 bytes each filled with
// their index; ".setup" is section 1 of 3 here, so that one entry follows it.
struct Sample {
    Bytes file;
    SetupSection section;
};

// The file is 0x400 + 3 * 0x200 = 0xA00 bytes long, with raw data at 0x400, 0x600 and 0x800.
Sample sample()
{
    Sample s;
    s.file.assign(0x400 + 3 * 0x200, 0);
    storeU16(s.file, kPe + kSectionCountField, 3);
    storeU32(s.file, kPe + kInitializedDataSizeField, 0x5000);
    storeU32(s.file, kPe + kImageSizeField, 0x9000);
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t entry = kTable + i * kSectionEntrySize;
        // Only the first letter of each name is set, which is enough to tell the entries apart:
        // the section to be cut is 'B'.
        s.file[entry] = static_cast<uint8_t>('A' + i);
        storeU32(s.file, entry + kSectionRawSizeField, 0x200);
        storeU32(s.file, entry + kSectionRawOffsetField, 0x400 + i * 0x200);
        std::fill_n(s.file.begin() + 0x400 + i * 0x200, 0x200, static_cast<uint8_t>(i + 1));
    }
    // Must match entry 1 of the table: 0x200 raw bytes at offset 0x600.
    s.section = {kPe, 3, kTable, kTable + kSectionEntrySize, 0x2000, 0x200, 0x600};
    return s;
}

TEST(StripSetupSection, CutsTheSectionAndFixesTheHeaders)
{
    const Sample s = sample();
    Bytes image;
    ASSERT_EQ(stripSetupSection(s.file, s.section, image), Code::Ok);
    ASSERT_EQ(image.size(), s.file.size() - 0x200);
    EXPECT_EQ(loadU16(image, kPe + kSectionCountField), 2);
    // Both size fields shrink by the section's 0x200: 0x5000 to 0x4E00, and 0x9000 to 0x8E00.
    EXPECT_EQ(loadU32(image, kPe + kInitializedDataSizeField), 0x4E00u);
    EXPECT_EQ(loadU32(image, kPe + kImageSizeField), 0x8E00u);
    // The entry after ".setup" moved up one slot, its raw data now 0x200 earlier.
    const uint32_t moved = kTable + kSectionEntrySize;
    EXPECT_EQ(image[moved], 'C');
    // The last section began at 0x800 and moves down by 0x200.
    EXPECT_EQ(loadU32(image, moved + kSectionRawOffsetField), 0x600u);
    EXPECT_EQ(image[0x600], 3);
    EXPECT_EQ(image[0x400], 1);
    // The freed slot is cleared.
    EXPECT_TRUE(std::all_of(image.begin() + kTable + 2 * kSectionEntrySize,
                            image.begin() + kTable + 3 * kSectionEntrySize,
                            [](uint8_t b) { return b == 0; }));
}

TEST(StripSetupSection, StubBytesUnreadable)
{
    Sample s = sample();
    Bytes image;
    // One byte past the end of the file, so the bytes before the section cannot all be there.
    s.section.rawOffset = static_cast<uint32_t>(s.file.size() + 1);
    EXPECT_EQ(stripSetupSection(s.file, s.section, image), Code::StubUnreadable);
    s.section.rawOffset = kTable;  // the stub bytes would not hold the section table
    EXPECT_EQ(stripSetupSection(s.file, s.section, image), Code::StubUnreadable);
}

TEST(StripSetupSection, BytesAfterTheSectionUnreadable)
{
    Sample s = sample();
    // 0x600 + 0x401 = 0xA01, one byte more than the file holds.
    s.section.rawSize = 0x401;
    Bytes image;
    EXPECT_EQ(stripSetupSection(s.file, s.section, image), Code::AfterSectionUnreadable);
}

TEST(UninstallerImage, WholeFileWithoutTheStripFlag)
{
    const Sample s = sample();
    ArchiveHeader header;
    Bytes image;
    ASSERT_EQ(uninstallerImage(s.file, s.section, header, 0, image), Code::Ok);
    EXPECT_EQ(image, s.file);
    header.productFlags2 = product_flag2::StripSetupSection;
    // The same image is passed again while it still holds the whole file, so the result has to
    // replace the old bytes, not be added to them.
    ASSERT_EQ(uninstallerImage(s.file, s.section, header, 0, image), Code::Ok);
    EXPECT_EQ(image.size(), s.file.size() - 0x200);
}

TEST(UninstallerImage, StubChecksumOnlyWithItsFlag)
{
    const Sample s = sample();
    ArchiveHeader header;
    header.stubChecksum = stubChecksum(s.file, s.section);
    Bytes image;
    EXPECT_EQ(uninstallerImage(s.file, s.section, header, product_flag::CheckStubChecksum, image), Code::Ok);
    ++header.stubChecksum;
    EXPECT_EQ(uninstallerImage(s.file, s.section, header, product_flag::CheckStubChecksum, image),
              Code::StubChecksumMismatch);
    // The checksum is still off by one here, but without the flag it is not compared.
    EXPECT_EQ(uninstallerImage(s.file, s.section, header, 0, image), Code::Ok);
}

TEST(UninstallerImage, StubChecksumStartsAfterThePeChecksumField)
{
    Sample s = sample();
    const uint32_t before = stubChecksum(s.file, s.section);
    s.file[kPe + kStubChecksumStart - 1] ^= 0xFF;  // inside the PE checksum field
    EXPECT_EQ(stubChecksum(s.file, s.section), before);
    s.file[kPe + kStubChecksumStart] ^= 0xFF;
    EXPECT_NE(stubChecksum(s.file, s.section), before);
    s.file[s.section.rawOffset] ^= 0xFF;  // the section is not part of the stub
    // A second XOR with the same value undoes the flip made above. What stays changed is one byte
    // of the PE checksum field and one of the section, and neither may affect the result.
    s.file[kPe + kStubChecksumStart] ^= 0xFF;
    EXPECT_EQ(stubChecksum(s.file, s.section), before);
}

}  // namespace
}  // namespace format
