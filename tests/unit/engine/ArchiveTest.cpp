// The engine's archive over installers mapped in this process: a well-formed
// archive in every layout, and every code of the data area, which only the
// installation sequence reaches. Errors after the script show the product's
// own string 13 under its string 21.
#include "tests/unit/engine/ArchiveTestSupport.h"

#include "format/Codes.h"
#include "tests/support/CraftedInstaller.h"
#include "tests/support/CraftedPaths.h"
#include "tests/support/UnixCommand.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using format::WriterFault;

std::string LocalisedCorrupt(int code)
{
    return Literally("[Sample Setup] Sample Sample is damaged (code " + std::to_string(code) + ", 100%)") +
           "$";
}

std::string EnglishCorrupt(const char* caption, int code)
{
    return Literally(std::string("[") + caption +
                     "] This installation program is corrupt.  This is usually caused") +
           ".*" + Literally("Error code: " + std::to_string(code)) + "$";
}

struct Layout {
    const char* name;
    bool compressed;
    bool enciphered;
    bool dataInFile;
};

void PrintTo(const Layout& layout, std::ostream* os)
{
    *os << layout.name;
}

format::ArchiveContents SampleIn(const Layout& layout)
{
    format::ArchiveContents contents = SampleProduct();
    if (!layout.compressed)
        contents.script.productFlags &= ~format::product_flag::CompressedDataBlocks;
    if (layout.enciphered) {
        contents.productFlags2 |= format::product_flag2::Enciphered;
        contents.cipherKey = {1, 2, 3, 4, 5, 6, 7, 8};
    }
    contents.script.dataAreaInFile = layout.dataInFile ? 1 : 0;
    return contents;
}

class WellFormedArchive : public ::testing::TestWithParam<Layout> {};

TEST_P(WellFormedArchive, DeliversEveryRecord)
{
    const format::ArchiveContents contents = SampleIn(GetParam());
    MappedInstaller installer(contents, SmallBlocks());
    SetupArchive archive;
    auto read = OpenThroughEngine(archive, installer.Path(), installer.Image());
    ReadDataArea(archive, *read);
    EXPECT_EQ(read->files, contents.files);
    EXPECT_EQ(read->settings.script, contents.script);
}

const Layout kLayouts[] = {
    {"Compressed", true, false, false},     {"Stored", false, false, false},
    {"Enciphered", true, true, false},      {"CompressedInFile", true, false, true},
    {"EncipheredInFile", true, true, true},
};

INSTANTIATE_TEST_SUITE_P(Layouts, WellFormedArchive, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

struct DataAreaCase {
    const char* name;
    std::function<void(format::ArchiveContents&, format::WriterOptions&)> damage;
    int code;
};

void PrintTo(const DataAreaCase& c, std::ostream* os)
{
    *os << c.name;
}

std::function<void(format::ArchiveContents&, format::WriterOptions&)> Fault(WriterFault fault,
                                                                            bool inFile = false)
{
    return [fault, inFile](format::ArchiveContents& contents, format::WriterOptions& options) {
        options.faults = {fault};
        contents.script.dataAreaInFile = inFile ? 1 : 0;
    };
}

// Reads header and script, then expects the data area to end the run with
// exit code 1 and a fatal message matching `message`.
void ExpectDataAreaToEnd(const format::ArchiveContents& contents, const format::WriterOptions& options,
                         const std::string& message)
{
    MappedInstaller installer(contents, options);
    SetupArchive archive;
    auto read = OpenThroughEngine(archive, installer.Path(), installer.Image());
    EXPECT_EXIT(
        {
            PrintFatalMessages();
            ReadDataArea(archive, *read);
        },
        ::testing::ExitedWithCode(1), message);
}

class CorruptDataArea : public ::testing::TestWithParam<DataAreaCase> {};

TEST_P(CorruptDataArea, EndsWithTheLocalisedCode)
{
    format::ArchiveContents contents = SampleProduct();
    format::WriterOptions options = SmallBlocks();
    GetParam().damage(contents, options);
    ExpectDataAreaToEnd(contents, options, LocalisedCorrupt(GetParam().code));
}

const DataAreaCase kDataAreaCases[] = {
    {"LengthMismatchInImage", Fault(WriterFault::ArchiveSizeOneMore), 46},
    {"ExtraByteAtEndOfFile", Fault(WriterFault::ExtraByteAtEnd, true), 46},
    {"AreaChecksum", Fault(WriterFault::DataAreaChecksumWrong), 55},
    {"AreaChecksumInFile", Fault(WriterFault::DataAreaChecksumWrong, true), 55},
    {"BlockNotInflatable", Fault(WriterFault::BlockStreamDamaged), 60},
    {"BlockOfLengthZero", Fault(WriterFault::EmptyBlockFirst), 61},
    {"BlockChecksum", Fault(WriterFault::BlockChecksumWrong), 62},
    {"BlockLongerThanRest", Fault(WriterFault::LastBlockLengthTooLong), 63},
    {"RecordWithoutName",
     [](format::ArchiveContents& contents, format::WriterOptions&) { contents.files[0].name.clear(); }, 70},
    {"BytesLeftInDataArea", Fault(WriterFault::ExtraBlockAtEnd), 80},
    {"BytesLeftInRecordStream", Fault(WriterFault::ExtraRecordStreamBytes), 83},
    {"ContentChecksum", Fault(WriterFault::ContentChecksumWrong), 100},
};

INSTANTIATE_TEST_SUITE_P(Table, CorruptDataArea, ::testing::ValuesIn(kDataAreaCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CorruptDataArea, EmptyString13FallsBackToEnglishUnderString21)
{
    format::ArchiveContents contents = SampleProduct();
    contents.script.localisedStrings[13].clear();
    format::WriterOptions options = SmallBlocks();
    options.faults = {WriterFault::BlockChecksumWrong};
    ExpectDataAreaToEnd(contents, options, EnglishCorrupt("Sample Setup", 62));
}

uint64_t FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

// Cuts the last byte of a file from the Unix side of Wine, which ignores the
// sharing modes of the Windows handles; the cut is awaited by watching the
// size.
bool CutLastByte(const std::wstring& path, const std::string& unixPath)
{
    const uint64_t before = FileSize(path);
    if (!StartUnixCommand("/bin/sh -c \"truncate -s -1 '" + unixPath + "'\""))
        return false;
    for (int wait = 0; wait < 200 && FileSize(path) == before; ++wait)
        Sleep(50);
    return FileSize(path) == before - 1;
}

// The file shrinks under the running installer (as when a network share
// drops): its length was checked against the size seen at the open, and the
// read itself fails.
TEST(FileDataArea, FailedReadReportsSizeAndPosition)
{
    format::ArchiveContents contents = SampleProduct();
    contents.script.dataAreaInFile = 1;
    MappedInstaller installer(contents, SmallBlocks());
    SetupArchive archive;
    auto read = OpenThroughEngine(archive, installer.Path(), installer.Image());
    const int32_t size = archive.Header().dataAreaSize;
    const std::string expected =
        "[Sample Setup] Error code 2: failed to read archive data\\r\\nsize=" + std::to_string(size) +
        " pos=";
    EXPECT_EXIT(
        {
            PrintFatalMessages();
            if (CutLastByte(installer.Path(), UnixCraftedPath(FileNameForCurrentTest())))
                ReadDataArea(archive, *read);
        },
        ::testing::ExitedWithCode(1), Literally(expected) + "\\d+$");
}

// The file shrinks after its checksum was taken: the read of a later window
// fails while the records are read, and ends the run with the same message.
TEST(FileDataArea, FailedReadWhileStreamingReportsSizeAndPosition)
{
    format::ArchiveContents contents = SampleProduct();
    contents.script.dataAreaInFile = 1;
    contents.script.productFlags &= ~format::product_flag::CompressedDataBlocks;
    format::FileRecord large = contents.files[0];
    large.content.assign(3u << 20, 0x5A);
    contents.files.push_back(large);
    format::WriterOptions options;
    options.blockSize = 64 * 1024;
    MappedInstaller installer(contents, options);
    SetupArchive archive;
    auto read = OpenThroughEngine(archive, installer.Path(), installer.Image());
    EXPECT_EXIT(
        {
            PrintFatalMessages();
            archive.OpenDataArea(true, false);
            if (CutLastByte(installer.Path(), UnixCraftedPath(FileNameForCurrentTest()))) {
                for (int32_t i = 0; i < archive.Header().fileCount; ++i) {
                    format::FileRecordFields record;
                    format::RecordContent content;
                    archive.NextFileRecord(record, content, true);
                }
            }
        },
        ::testing::ExitedWithCode(1),
        Literally("[Sample Setup] Error code 2: failed to read archive data\\r\\nsize=") + "\\d+ pos=\\d+$");
}

// Faults of the PE headers that the system's loader refuses to start: the
// section is located from the file's headers before the image is used, so
// the mapped image of a sound twin serves.
struct HeaderCase {
    const char* name;
    WriterFault fault;
    int code;
};

void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnloadableHeaders : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(UnloadableHeaders, EndInEnglishBeforeTheScript)
{
    MappedInstaller sound(SampleProduct(), SmallBlocks());
    format::WriterOptions options = SmallBlocks();
    options.faults = {GetParam().fault};
    const std::wstring damaged = CraftedFile(SampleProduct(), options, L"-damaged.exe");
    SetupArchive archive;
    EXPECT_EXIT(
        {
            PrintFatalMessages();
            archive.Open(String(damaged.c_str()), sound.Image());
        },
        ::testing::ExitedWithCode(1), EnglishCorrupt("Error", GetParam().code));
}

const HeaderCase kHeaderCases[] = {
    {"PeOffset63", WriterFault::PeOffsetTooSmall, 43},
    {"PeOffset4097", WriterFault::PeOffsetTooLarge, 43},
    {"SectionCount3", WriterFault::SectionCountTooSmall, 44},
    {"RawOffsetBeyondFile", WriterFault::RawOffsetBeyondFile, 10},
};

INSTANTIATE_TEST_SUITE_P(Table, UnloadableHeaders, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The uninstaller image without the section needs the file's bytes after
// the section: a file that ends inside the section has none (42). The
// archive itself is read from the image of the whole twin.
TEST(UninstallerImage, FileEndingInsideTheSectionGives42)
{
    format::ArchiveContents contents = SampleProduct();
    contents.productFlags2 |= format::product_flag2::StripSetupSection;
    MappedInstaller whole(contents, SmallBlocks());
    format::Bytes cut = ReadWholeFile(whole.Path());
    cut.pop_back();
    const std::wstring truncated = CraftedPath(FileNameForCurrentTest(L"-cut.exe"));
    ASSERT_TRUE(WriteWholeFile(truncated, cut));
    SetupArchive archive;
    EXPECT_EXIT(
        {
            PrintFatalMessages();
            OpenThroughEngine(archive, truncated, whole.Image());
        },
        ::testing::ExitedWithCode(1), LocalisedCorrupt(42));
}

TEST(OwnFile, MissingFileReportsErrorCode1)
{
    MappedInstaller sound(SampleProduct(), SmallBlocks());
    SetupArchive archive;
    EXPECT_EXIT(
        {
            PrintFatalMessages();
            archive.Open(String(L"Z:\\no\\such\\installer.exe"), sound.Image());
        },
        ::testing::ExitedWithCode(1),
        Literally("[Error] Error code 1: The installer could not open itself.\\r\\n"
                  "Filename: Z:\\no\\such\\installer.exe\\r\\nError #3: "));
}

}  // namespace
