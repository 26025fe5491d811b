// Every corrupt-archive result that a whole installer can show, each built by
// the writer with one deliberate fault and read back by the reader.

#include "TestSupport.h"

#include "format/InstallerReader.h"

#include <gtest/gtest.h>

namespace format {
namespace {

using test::Layout;
using test::sampleContents;
using test::stubExecutable;

// A case that gives no layout gets the default one. The name becomes part of the test's name, so
// it must be unique in the table and hold only letters, digits and underscores.
struct CorruptCase {
    const char* name;
    WriterFault fault;
    Code expected;
    Layout layout = {};
};

// Writes an installer with exactly one fault, so that no other damage can be found first and hide
// the expected code. The write itself must succeed, since a fault changes the output and is no
// error of the writer. That check is an EXPECT because GoogleTest's ASSERT macros do not compile
// in a function that returns a value.
Code readWithFault(WriterFault fault, const ArchiveContents& contents)
{
    WriterOptions options;
    options.blockSize = 4096;  // several blocks
    options.faults = {fault};
    const WriteResult written = writeInstaller(stubExecutable(), contents, options);
    EXPECT_TRUE(written.ok) << written.error;
    InstallerContents read;
    return readInstaller(written.bytes, read);
}

// The table's tests run under names such as Faults/CorruptArchive.ReaderReturnsTheCode/BadMagic,
// while the plain tests further down are CorruptArchive.Name. A filter of CorruptArchive.*
// therefore picks only the plain ones; *CorruptArchive* picks both.
class CorruptArchive : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptArchive, ReaderReturnsTheCode)
{
    const CorruptCase& c = GetParam();
    ArchiveContents contents = sampleContents(c.layout);
    // Without this flag the reader does not compare the stub's checksum, and the StubChecksum case
    // would read as Ok. It is set for the whole table, so the other cases also show that a sound
    // stub passes the comparison.
    contents.script.productFlags |= product_flag::CheckStubChecksum;
    EXPECT_EQ(readWithFault(c.fault, contents), c.expected);
}

// The third layout combines the other two: its first two fields are set as in kEnciphered and its
// third as in kStoredInFile.
const Layout kEnciphered{true, true, false};
const Layout kStoredInFile{false, false, true};
const Layout kEncipheredInFile{true, true, true};

// Faults that depend on how the data are stored appear again with another layout and must give the
// same code there, so enciphering may not turn one kind of damage into another. Some codes stand
// for several faults: an archive size one too large and an extra byte at the end both make the
// declared and the real length of the data area differ. A new fault needs a row here, and a new
// layout only where it changes the path through the reader.
INSTANTIATE_TEST_SUITE_P(
    Faults, CorruptArchive,
    ::testing::Values(
        CorruptCase{"PeOffset63", WriterFault::PeOffsetTooSmall, Code::PeOffsetOutOfRange},
        CorruptCase{"PeOffset4097", WriterFault::PeOffsetTooLarge, Code::PeOffsetOutOfRange},
        CorruptCase{"SectionCount3", WriterFault::SectionCountTooSmall, Code::SectionCountOutOfRange},
        CorruptCase{"NameOnlyBeginsWithSetup", WriterFault::SectionNameExtended, Code::NoInstallationData},
        CorruptCase{"RawOffsetZero", WriterFault::RawOffsetZero, Code::SectionRawOffsetZero},
        CorruptCase{"RawOffsetBeyondFile", WriterFault::RawOffsetBeyondFile, Code::SectionUnreachable},
        CorruptCase{"BadMagic", WriterFault::BadMagic, Code::BadMagic},
        CorruptCase{"WrongEngineVersion", WriterFault::WrongEngineVersion, Code::VersionMismatch},
        CorruptCase{"ScriptSize0", WriterFault::ScriptSizeZero, Code::ScriptSizeOutOfRange},
        CorruptCase{"ScriptSize52428800", WriterFault::ScriptSizeTooLarge, Code::ScriptSizeOutOfRange},
        CorruptCase{"ScriptChecksum", WriterFault::ScriptChecksumWrong, Code::ScriptChecksumMismatch},
        CorruptCase{"ScriptChecksumEnciphered", WriterFault::ScriptChecksumWrong,
                    Code::ScriptChecksumMismatch, kEnciphered},
        CorruptCase{"StubChecksum", WriterFault::StubChecksumWrong, Code::StubChecksumMismatch},
        CorruptCase{"ArchiveSizeNegative", WriterFault::ArchiveSizeNegative, Code::ArchiveSizeNegative},
        CorruptCase{"FileCountNegative", WriterFault::FileCountNegative, Code::FileCountNegative},
        CorruptCase{"ContentSizeNegative", WriterFault::ContentSizeNegative, Code::ContentSizeOutOfRange},
        CorruptCase{"ContentSizeTooLarge", WriterFault::ContentSizeTooLarge, Code::ContentSizeOutOfRange},
        CorruptCase{"DataAreaSizeNegative", WriterFault::DataAreaSizeNegative, Code::DataAreaSizeNegative},
        CorruptCase{"ArchiveSizeOneMore", WriterFault::ArchiveSizeOneMore, Code::DataAreaLengthMismatch},
        CorruptCase{"ExtraByteInFileMode", WriterFault::ExtraByteAtEnd, Code::DataAreaLengthMismatch,
                    kStoredInFile},
        CorruptCase{"ExtraByteInFileModeEnciphered", WriterFault::ExtraByteAtEnd,
                    Code::DataAreaLengthMismatch, kEncipheredInFile},
        CorruptCase{"ScriptStream", WriterFault::ScriptStreamDamaged, Code::ScriptNotInflatable},
        CorruptCase{"ScriptStreamEnciphered", WriterFault::ScriptStreamDamaged, Code::ScriptNotInflatable,
                    kEnciphered},
        CorruptCase{"DataAreaChecksum", WriterFault::DataAreaChecksumWrong, Code::DataAreaChecksumMismatch},
        CorruptCase{"BlockStream", WriterFault::BlockStreamDamaged, Code::BlockNotInflatable},
        CorruptCase{"BlockStreamEnciphered", WriterFault::BlockStreamDamaged, Code::BlockNotInflatable,
                    kEnciphered},
        CorruptCase{"BlockOfLength0", WriterFault::EmptyBlockFirst, Code::BlockLengthNotPositive},
        CorruptCase{"BlockChecksum", WriterFault::BlockChecksumWrong, Code::BlockChecksumMismatch},
        CorruptCase{"BlockLongerThanRest", WriterFault::LastBlockLengthTooLong, Code::BlockLongerThanRest},
        CorruptCase{"ContentChecksum", WriterFault::ContentChecksumWrong, Code::ContentChecksumMismatch},
        CorruptCase{"ContentChecksumInFile", WriterFault::ContentChecksumWrong, Code::ContentChecksumMismatch,
                    kEncipheredInFile},
        CorruptCase{"BlockLeftOver", WriterFault::ExtraBlockAtEnd, Code::DataAreaBytesLeft},
        CorruptCase{"RecordBytesLeftOver", WriterFault::ExtraRecordStreamBytes, Code::RecordStreamBytesLeft},
        CorruptCase{"RecordBytesLeftOverEnciphered", WriterFault::ExtraRecordStreamBytes,
                    Code::RecordStreamBytesLeft, kEnciphered}),
    [](const auto& info) { return std::string(info.param.name); });

// Counterpart of the StubChecksum case in the table: the same fault, but with the flag cleared,
// must go unnoticed and the rest of the installer must read to the end.
TEST(CorruptArchive, StubChecksumIsTestedOnlyWithItsFlag)
{
    ArchiveContents contents = sampleContents({});
    contents.script.productFlags &= ~product_flag::CheckStubChecksum;
    EXPECT_EQ(readWithFault(WriterFault::StubChecksumWrong, contents), Code::Ok);
}

// The reader has to store the version before it refuses it, so that the caller can name the
// version found. The code is checked with ASSERT because the header's content means nothing here
// if reading stopped for another reason.
TEST(CorruptArchive, VersionFoundIsKeptForTheMessage)
{
    WriterOptions options;
    options.faults = {WriterFault::WrongEngineVersion};
    const WriteResult written = writeInstaller(stubExecutable(), sampleContents({}), options);
    InstallerContents read;
    ASSERT_EQ(readInstaller(written.bytes, read), Code::VersionMismatch);
    EXPECT_EQ(read.header.engineVersion, "31.0.4");
}

// Clears the name of the third record only, so the reader has to get through two good ones first.
// The list then holds three entries, not two, because the refused record has its entry as well; a
// caller must go by the code and not take the last entry as complete.
TEST(CorruptArchive, RecordWithoutName)
{
    ArchiveContents contents = sampleContents({});
    contents.files[2].name.clear();
    const WriteResult written = writeInstaller(stubExecutable(), contents);
    InstallerContents read;
    EXPECT_EQ(readInstaller(written.bytes, read), Code::RecordWithoutName);
    EXPECT_EQ(read.files.size(), 3u);  // the first two were delivered
}

TEST(CorruptArchive, ScriptFieldCheckThroughTheWholeReader)
{
    ArchiveContents contents = sampleContents({});
    // The count and the list are emptied together so that they agree with each other, which leaves
    // the count of 0 as the only thing wrong with the script. Its checksum is right, as the writer
    // computes it over these fields, so the reader gets as far as checking them.
    contents.script.stringsPerLanguage = 0;
    contents.script.localisedStrings.clear();
    const WriteResult written = writeInstaller(stubExecutable(), contents);
    InstallerContents read;
    EXPECT_EQ(readInstaller(written.bytes, read), Code::StringCountOutOfRange);
}

}  // namespace
}  // namespace format
