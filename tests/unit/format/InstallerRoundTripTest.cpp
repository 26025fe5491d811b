/*
 * Builds whole installers in memory with writeInstaller, reads them back with readInstaller and
 * compares the outcome with what went in. The parameterised test repeats this for every
 * combination of compression, enciphering, data placement and two block sizes. The single tests
 * look at the executable recovered for the uninstaller, at the stub checksum, and at input the
 * writer has to refuse. All of them start from the same sample contents and stub, so a change to
 * the samples also changes the numbers expected here.
 */
#include "TestSupport.h"

#include "format/ByteWriter.h"
#include "format/InstallerReader.h"
#include "format/PeLayout.h"

#include <gtest/gtest.h>

namespace format {
namespace {

using test::Layout;
using test::sampleContents;
using test::stubExecutable;

struct RoundTripCase {
    Layout layout;
    size_t blockSize;
};

// Builds the suffix googletest shows for a case, for example "CompressedDataInFileBlocks10". Every
// member of the case has to show in it, because googletest wants the names within a suite to be
// unique, and only letters, digits and underscores are allowed.
std::string caseName(const RoundTripCase& c)
{
    return std::string(c.layout.compressed ? "Compressed" : "Stored") +
           (c.layout.enciphered ? "Enciphered" : "") + (c.layout.dataInFile ? "DataInFile" : "DataInImage") +
           "Blocks" + std::to_string(c.blockSize);
}

class InstallerRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(InstallerRoundTrip, ReaderGetsBackWhatTheWriterWasGiven)
{
    const ArchiveContents contents = sampleContents(GetParam().layout);
    WriterOptions options;
    options.blockSize = GetParam().blockSize;
    const WriteResult written = writeInstaller(stubExecutable(), contents, options);
    ASSERT_TRUE(written.ok) << written.error;

    InstallerContents read;
    ASSERT_EQ(readInstaller(written.bytes, read), Code::Ok);
    EXPECT_EQ(read.script, contents.script);
    EXPECT_EQ(read.files, contents.files);
    EXPECT_EQ(read.header.productFlags2, contents.productFlags2);
    EXPECT_EQ(read.header.fileCount, 4);
    // These sizes belong to the sample files and include an empty one, whose record must keep its
    // place in the table.
    EXPECT_EQ(read.header.contentSizes, (std::vector<int32_t>{70000, 0, 7, 5000}));
    // Enciphered archives are left out because their section can be longer than the archive, by
    // the padding described below.
    if (!GetParam().layout.enciphered) {
        EXPECT_EQ(uint64_t(read.header.archiveSize), read.section.rawSize);
    }

    // The file ends exactly at the end of the section, which ends the archive
    // (or, enciphered in the image, its padding).
    EXPECT_EQ(written.bytes.size(), uint64_t{read.section.rawOffset} + read.section.rawSize);
    const bool unaligned = GetParam().layout.enciphered && GetParam().layout.dataInFile;
    EXPECT_EQ(read.section.rawSize % 0x1000 != 0, unaligned);
    EXPECT_EQ(read.section.rawOffset % 0x200, 0u);
    EXPECT_EQ(read.section.virtualAddress % 0x1000, 0u);
}

// Two choices in each of four loops make 16 cases. A block size of 10 is far below the largest
// sample file of 70000 bytes, while 1 << 20 is more than all sample contents together, 75007
// bytes.
std::vector<RoundTripCase> allLayouts()
{
    std::vector<RoundTripCase> cases;
    for (bool compressed : {false, true})
        for (bool enciphered : {false, true})
            for (bool dataInFile : {false, true})
                for (size_t blockSize : {size_t{10}, size_t{1} << 20})
                    cases.push_back({{compressed, enciphered, dataInFile}, blockSize});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Layouts, InstallerRoundTrip, ::testing::ValuesIn(allLayouts()),
                         [](const auto& info) { return caseName(info.param); });

// The reader rebuilds the uninstaller's executable by taking the setup section out again, so the
// result can be compared with the stub byte for byte.
TEST(InstallerWriter, StrippingTheSectionGivesTheStubBack)
{
    for (bool enciphered : {false, true}) {
        for (bool dataInFile : {false, true}) {
            const WriteResult written =
                writeInstaller(stubExecutable(), sampleContents({true, enciphered, dataInFile}));
            ASSERT_TRUE(written.ok);
            InstallerContents read;
            ASSERT_EQ(readInstaller(written.bytes, read), Code::Ok);
            const Bytes& stub = stubExecutable();
            if (!(enciphered && dataInFile)) {
                EXPECT_EQ(read.uninstallerImage, stub) << enciphered << dataInFile;
                continue;
            }
            // The one unaligned combination: only SizeOfImage keeps the
            // alignment remainder of the unaligned raw size.
            Bytes image = read.uninstallerImage;
            const uint32_t sizeOfImage = read.section.peOffset + kImageSizeField;
            // With a raw size of 0x2340, for example, the remainder is 0x340 and the field stays
            // 0x1000 - 0x340 = 0xCC0 above the stub's value.
            EXPECT_EQ(loadU32(image, sizeOfImage),
                      loadU32(stub, sizeOfImage) + 0x1000 - read.section.rawSize % 0x1000);
            // With this one field put back, the comparison below covers every other byte of the
            // image.
            storeU32(image, sizeOfImage, loadU32(stub, sizeOfImage));
            EXPECT_EQ(image, stub);
        }
    }
}

TEST(InstallerWriter, WithoutStripFlagTheUninstallerIsTheWholeFile)
{
    ArchiveContents contents = sampleContents({});
    // With the flag cleared the reader must leave the setup section in place, so the image equals
    // the file as written.
    contents.productFlags2 &= ~product_flag2::StripSetupSection;
    const WriteResult written = writeInstaller(stubExecutable(), contents);
    InstallerContents read;
    ASSERT_EQ(readInstaller(written.bytes, read), Code::Ok);
    EXPECT_EQ(read.uninstallerImage, written.bytes);
}

TEST(InstallerWriter, StubChecksumCoversTheEditedStub)
{
    ArchiveContents contents = sampleContents({});
    // The flag makes the reader compare the checksum; it is set before writing, since it is part
    // of the script stored in the installer.
    contents.script.productFlags |= product_flag::CheckStubChecksum;
    const WriteResult written = writeInstaller(stubExecutable(), contents);
    InstallerContents read;
    ASSERT_EQ(readInstaller(written.bytes, read), Code::Ok);

    // A change after the build (as a code signature's table entry would be)
    // is caught.
    Bytes signedLater = written.bytes;
    // Flips a single bit 100 bytes into the range the checksum covers, which is counted from the
    // PE header and not from the start of the file.
    signedLater[read.section.peOffset + kStubChecksumStart + 100] ^= 1;
    EXPECT_EQ(readInstaller(signedLater, read), Code::StubChecksumMismatch);
}

TEST(InstallerWriter, RefusesAStubWithoutHeaderRoom)
{
    Bytes stub = stubExecutable();
    const uint32_t pe = loadU32(stub, kPeOffsetField);
    const uint32_t table = sectionTableOffset(pe, loadU16(stub, pe + kOptionalHeaderSizeField));
    const uint16_t count = loadU16(stub, pe + kSectionCountField);
    // Sets the size of the headers one byte short of what another entry needs. With 4 entries of
    // 40 bytes, five would end 200 bytes after the table's start, and the field says 199.
    storeU32(stub, pe + kHeadersSizeField, table + count * kSectionEntrySize + kSectionEntrySize - 1);
    const WriteResult written = writeInstaller(stub, sampleContents({}));
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.error, "the stub's headers have no room for one more section entry");
}

TEST(InstallerWriter, RefusesWhatIsNotAnExecutable)
{
    // The input is long enough for a DOS header, so the refusal is about the missing MZ and not
    // about the length.
    const Bytes notPe(1024, 'x');
    const WriteResult written = writeInstaller(notPe, sampleContents({}));
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.error, "the stub is not an executable (no MZ header)");
}

TEST(InstallerWriter, RefusesValuesTheFormatCannotHold)
{
    ArchiveContents contents = sampleContents({});
    // The length of this field is stored in one byte, so 255 is the most it can hold; 256 would
    // wrap to 0.
    contents.script.noDowngradeBelow.resize(256);
    EXPECT_EQ(writeInstaller(stubExecutable(), contents).error,
              "the no-downgrade version is longer than 255 bytes");
    contents = sampleContents({});
    // The number of strings must be the number of languages times the strings per language, and
    // dropping one breaks that product.
    contents.script.localisedStrings.pop_back();
    EXPECT_FALSE(writeInstaller(stubExecutable(), contents).ok);
}

}  // namespace
}  // namespace format
