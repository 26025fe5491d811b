// A file longer than the data blocks, installed by the real engine under
// Wine: streamed into its target as its blocks arrive (or read whole when
// every file is read back), with its content checksum tested; damaged
// content ends the installation with error 100 and leaves no partial file.
#include "tests/e2e/ProductInstallation.h"
#include "tests/support/CraftedInstaller.h"

#include "format/Codes.h"
#include "format/RecordStream.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

namespace {

constexpr size_t kBlockSize = 64 * 1024;
constexpr uint64_t kVerifyWrittenFiles = 1ull << 18;  // ProductFlags bit 18

// The length is more than twice format::kLargestWholeRecord, so the record is well past that
// limit. The generator has a fixed seed, which makes the content the same in each run. A random
// byte at each fifth index and the low byte of i / 7 elsewhere (index 6 gives 0, index 8 gives 1)
// mix noise with short runs.
format::FileRecord LongFile()
{
    format::FileRecord file;
    file.name = "data\\long.bin";
    file.dateTime = {2024, 5, 6, 7, 8, 9};
    file.content.resize(2 * format::kLargestWholeRecord + 12345);
    std::mt19937 random(4);
    for (size_t i = 0; i < file.content.size(); ++i)
        file.content[i] = static_cast<uint8_t>(i % 5 == 0 ? random() : i / 7);
    return file;
}

struct LongRecordCase {
    const char* name;
    uint64_t extraProductFlags;
    bool damaged;
};

void PrintTo(const LongRecordCase& c, std::ostream* os)
{
    *os << c.name;
}

class LongRecord : public ProductInstallation, public ::testing::WithParamInterface<LongRecordCase> {};

TEST_P(LongRecord, InstallsWholeOrEndsWith100)
{
    options_.blockSize = kBlockSize;
    contents_.script.productFlags |= GetParam().extraProductFlags;
    // The insertion moves the fixture's files back by one: files[0] is now the long file and
    // files[1] readme.txt, so ExpectInstalledIn, with its fixed positions, does not fit here.
    contents_.files.insert(contents_.files.begin(), LongFile());  // first: the one a fault damages
    if (GetParam().damaged)
        options_.faults = {format::WriterFault::ContentChecksumWrong};
    const ProgramResult run = Run(L"/a /d:\"" + Path(L"app") + L"\"");
    // Both outcomes end with exit code 1, so the dialogs and the files on disk have to tell them
    // apart.
    EXPECT_EQ(run.exitCode, 1u);
    const std::wstring target = Path(L"app\\data\\long.bin");
    if (GetParam().damaged) {
        ASSERT_EQ(run.dialogs.size(), 1u);
        const std::wstring ending = L"Error code: 100";
        const std::wstring& text = run.dialogs[0].text;
        // The size test comes first because a text shorter than the ending would make the
        // subtraction wrap and compare() throw.
        EXPECT_TRUE(text.size() >= ending.size() &&
                    text.compare(text.size() - ending.size(), ending.size(), ending) == 0)
            << std::string(text.begin(), text.end());
        EXPECT_FALSE(Exists(target));
        // readme.txt follows the long file in the list, so its absence shows that the installation
        // stopped at the damaged record.
        EXPECT_FALSE(Exists(Path(L"app\\readme.txt")));
        return;
    }
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_TRUE(ReadWholeFile(target) == contents_.files[0].content);
    EXPECT_EQ(ReadWholeFile(Path(L"app\\readme.txt")), contents_.files[1].content);
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &data));
    SYSTEMTIME time = {};
    // The result is in UTC and no time zone is applied, so hour 7 of the record is expected as 7
    // UTC.
    ASSERT_TRUE(FileTimeToSystemTime(&data.ftLastWriteTime, &time));
    EXPECT_EQ(time.wYear, 2024);
    EXPECT_EQ(time.wMonth, 5);
    EXPECT_EQ(time.wDay, 6);
    EXPECT_EQ(time.wHour, 7);
    EXPECT_EQ(time.wMinute, 8);
    EXPECT_EQ(time.wSecond, 9);
}

const LongRecordCase kLongRecordCases[] = {
    {"Streamed", 0, false},
    {"WholeWhenReadBack", kVerifyWrittenFiles, false},
    {"StreamedDamaged", 0, true},
    {"WholeWhenReadBackDamaged", kVerifyWrittenFiles, true},
};

INSTANTIATE_TEST_SUITE_P(Table, LongRecord, ::testing::ValuesIn(kLongRecordCases),
                         [](const ::testing::TestParamInfo<LongRecordCase>& info) {
                             return info.param.name;
                         });

}  // namespace
