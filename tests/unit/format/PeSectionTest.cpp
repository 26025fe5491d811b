/*
 * Builds the head of a PE file in memory and checks what locateSetupSection finds in it, or with
 * which code it refuses. Two parameterised suites step over the limits of the PE offset and the
 * section count; the other tests deal with names, search order, raw offsets and heads that are cut
 * short. The file size is passed apart from the head, so a head of 8 KiB can stand for a file of 1
 * MiB.
 */
#include "format/ByteWriter.h"
#include "format/PeLayout.h"
#include "format/PeSection.h"

#include <gtest/gtest.h>

#include <cstring>

namespace format {
namespace {

// The usual size of a 32-bit optional header. The section table starts behind that header, so the
// head and the expected entry offsets must use the same number.
constexpr uint16_t kOptionalHeaderSize = 224;

// A file head with a PE header at `peOffset` and a section table of `names`;
// section i gets raw offset 0x1000 * (i + 1).
Bytes peHead(uint32_t peOffset, std::vector<std::string> names, uint16_t count = 0)
{
    // Enough for the largest heads built here: PE offset 4097 with four sections ends at 4097 + 24
    // + 224 + 160 = 4505. The zeros also serve as padding for short section names.
    Bytes head(8192, 0);
    head[0] = 'M';
    head[1] = 'Z';
    storeU16(head, kPeOffsetField, static_cast<uint16_t>(peOffset));
    storeU32(head, peOffset, kPeSignature);
    // A count of 0 means the number of names; another value lets the header claim fewer or more
    // sections than the table holds.
    storeU16(head, peOffset + kSectionCountField, count ? count : static_cast<uint16_t>(names.size()));
    storeU16(head, peOffset + kOptionalHeaderSizeField, kOptionalHeaderSize);
    const uint32_t table = sectionTableOffset(peOffset, kOptionalHeaderSize);
    for (size_t i = 0; i < names.size(); ++i) {
        const uint32_t entry = table + static_cast<uint32_t>(i) * kSectionEntrySize;
        // The name field has eight bytes and needs no terminator, so a name of eight characters
        // fills it completely.
        std::memcpy(head.data() + entry, names[i].data(), std::min<size_t>(names[i].size(), 8));
        storeU32(head, entry + kSectionVirtualAddressField, 0x10000 * static_cast<uint32_t>(i + 1));
        storeU32(head, entry + kSectionRawSizeField, 0x200);
        storeU32(head, entry + kSectionRawOffsetField, 0x1000 * static_cast<uint32_t>(i + 1));
    }
    return head;
}

// The setup section comes last, at index 3, and so gets raw offset 0x4000.
const std::vector<std::string> kFour = {".text", ".data", ".rdata", ".setup"};

struct OffsetCase {
    uint32_t peOffset;
    Code expected;
};

class PeOffset : public ::testing::TestWithParam<OffsetCase> {};

// Both limits are included. The head for 63 or 4097 is well formed at that place, so only the
// range check can refuse it.
TEST_P(PeOffset, MustBe64To4096)
{
    SetupSection section;
    EXPECT_EQ(locateSetupSection(peHead(GetParam().peOffset, kFour), 1 << 20, section), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Bounds, PeOffset,
                         ::testing::Values(OffsetCase{63, Code::PeOffsetOutOfRange}, OffsetCase{64, Code::Ok},
                                           OffsetCase{4096, Code::Ok},
                                           OffsetCase{4097, Code::PeOffsetOutOfRange}));

struct CountCase {
    uint16_t count;
    Code expected;
};

class SectionCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(SectionCount, MustBe4To99)
{
    SetupSection section;
    std::vector<std::string> names(GetParam().count, ".text");
    // With the setup section last the whole table has to be searched. For 99 sections its raw
    // offset is 0x63000, which still lies inside the 1 MiB file size passed below.
    names.back() = ".setup";
    EXPECT_EQ(locateSetupSection(peHead(128, names), 1 << 20, section), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Bounds, SectionCount,
                         ::testing::Values(CountCase{3, Code::SectionCountOutOfRange}, CountCase{4, Code::Ok},
                                           CountCase{99, Code::Ok},
                                           CountCase{100, Code::SectionCountOutOfRange}));

TEST(LocateSection, TakesTheFirstOfTwoSetupSections)
{
    SetupSection section;
    ASSERT_EQ(locateSetupSection(peHead(128, {".text", ".setup", ".data", ".setup"}), 1 << 20, section),
              Code::Ok);
    // The first match has index 1, hence twice the step in both offsets and one entry's distance
    // from the table's start.
    EXPECT_EQ(section.rawOffset, 0x2000u);
    EXPECT_EQ(section.virtualAddress, 0x20000u);
    EXPECT_EQ(section.rawSize, 0x200u);
    EXPECT_EQ(section.entryOffset, sectionTableOffset(128, kOptionalHeaderSize) + kSectionEntrySize);
}

// The name must match up to its first zero: longer and shorter names are refused, and what follows
// the zero does not count.
TEST(LocateSection, NameIsReadAsZeroTerminatedText)
{
    SetupSection section;
    EXPECT_EQ(locateSetupSection(peHead(128, {".a", ".b", ".c", ".setupX"}), 1 << 20, section),
              Code::NoInstallationData);
    EXPECT_EQ(locateSetupSection(peHead(128, {".a", ".b", ".c", ".setup12"}), 1 << 20, section),
              Code::NoInstallationData);
    EXPECT_EQ(locateSetupSection(peHead(128, {".a", ".b", ".c", ".setu"}), 1 << 20, section),
              Code::NoInstallationData);
    EXPECT_EQ(
        locateSetupSection(peHead(128, {".a", ".b", ".c", std::string(".setup\0X", 8)}), 1 << 20, section),
        Code::Ok);
}

TEST(LocateSection, SectionsBeyondTheCountAreNotSearched)
{
    SetupSection section;
    // The fifth entry is present in the table and has the right name, but the header counts only
    // four.
    EXPECT_EQ(locateSetupSection(peHead(128, {".a", ".b", ".c", ".d", ".setup"}, 4), 1 << 20, section),
              Code::NoInstallationData);
}

TEST(LocateSection, RawOffsetZeroAndBeyondTheFile)
{
    Bytes head = peHead(128, kFour);
    const uint32_t entry = sectionTableOffset(128, kOptionalHeaderSize) + 3 * kSectionEntrySize;
    SetupSection section;
    EXPECT_EQ(locateSetupSection(head, 0x4000, section), Code::Ok);  // offset 0x4000 = the file's end
    EXPECT_EQ(locateSetupSection(head, 0x3FFF, section), Code::SectionUnreachable);
    // Offset 0 would pass the test against the file size, so it has a check and a code of its own.
    storeU32(head, entry + kSectionRawOffsetField, 0);
    EXPECT_EQ(locateSetupSection(head, 0x4000, section), Code::SectionRawOffsetZero);
}

TEST(LocateSection, UnreadableHeaderFields)
{
    SetupSection section;
    // The field with the PE offset starts at byte 60, so 61 bytes end inside it.
    EXPECT_EQ(locateSetupSection(Bytes(61, 0), 61, section), Code::PeOffsetOutOfRange);
    Bytes head = peHead(128, kFour);
    // Leaves only the first of the two bytes of the section count; a count that cannot be read is
    // reported like one out of range.
    head.resize(128 + kSectionCountField + 1);
    EXPECT_EQ(locateSetupSection(head, head.size(), section), Code::SectionCountOutOfRange);
}

}  // namespace
}  // namespace format
