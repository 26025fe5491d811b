// A record longer than the data blocks goes into its file as its blocks
// arrive, read through the engine's archive from a crafted installer: the
// file ends up whole with its date, and damaged content removes the partial
// file and ends the run with the corrupt-installer error 100.
#include "session/Archive.h"
#include "engine/FileInstaller.h"
#include "format/Codes.h"
#include "format/RecordStream.h"
#include "tests/unit/engine/ArchiveTestSupport.h"
#include "tests/unit/engine/FileInstallation.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr size_t kBlockSize = 64 * 1024;
// The long file's name, UTF-8 after the marker, with the characters that
// break command lines.
const char kLongName[] = "|data\\\xC4\xB2ssel Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC & % ^ ( ) ! ' ;.bin";
const wchar_t kLongTarget[] = L"data\\\u0132ssel Caf\u00E9 \u6771\u4EAC & % ^ ( ) ! ' ;.bin";

format::FileRecord LongRecord()
{
    format::FileRecord record = Record(kLongName, 0);
    record.content.resize(format::kLargestWholeRecord + 3 * kBlockSize + 77);
    std::mt19937 random(9);
    for (size_t i = 0; i < record.content.size(); ++i)
        record.content[i] = static_cast<uint8_t>(i % 3 == 0 ? random() : i);
    return record;
}

class StreamedRecordTest : public FileInstallation {
protected:
    void SetUp() override
    {
        FileInstallation::SetUp();
        contents_ = SampleProduct();
        contents_.files = {LongRecord(), Record("after.txt", 0, 0, "after")};
        options_.blockSize = kBlockSize;
    }

    // Installs every record of the crafted installer as the installation
    // does, and notes whether the long one came streamed.
    void InstallAll()
    {
        MappedInstaller installer(contents_, options_);
        SetupArchive archive;
        const auto read = OpenThroughEngine(archive, installer.Path(), installer.Image());
        archive.OpenDataArea(false, true);
        for (int32_t i = 0; i < archive.Header().fileCount; ++i) {
            format::FileRecordFields record;
            format::RecordContent content;
            archive.NextFileRecord(record, content, false);
            if (record.name == kLongName)
                longWasStreamed_ = !content.whole();
            InstallFileRecord(record, content, 0, 1);
        }
        archive.FinishDataArea();
    }

    format::ArchiveContents contents_;
    format::WriterOptions options_;
    bool longWasStreamed_ = false;
};

TEST_F(StreamedRecordTest, LongRecordIsWrittenAsItsBlocksArrive)
{
    InstallAll();
    EXPECT_TRUE(longWasStreamed_);
    const String target = Product(kLongTarget);
    const format::FileRecord expected = LongRecord();
    EXPECT_TRUE(ReadFixture(target) == std::string(expected.content.begin(), expected.content.end()));
    EXPECT_EQ(WriteTime(target), expected.dateTime);
    EXPECT_EQ(CreationTime(target), expected.dateTime);
    EXPECT_EQ(ReadFixture(Product(L"after.txt")), "after");
    EXPECT_EQ(Summary(), "");
}

// A death test's child installs; the parent looks at what it left.
using StreamedRecordDeathTest = StreamedRecordTest;

TEST_F(StreamedRecordDeathTest, DamagedContentRemovesThePartialFileAndEndsWith100)
{
    options_.faults = {format::WriterFault::ContentChecksumWrong};  // of the first record, the long one
    EXPECT_EXIT(
        {
            PrintFatalMessages();
            InstallAll();
        },
        ::testing::ExitedWithCode(1),
        Literally("[Sample Setup] Sample Sample is damaged (code 100, 100%)") + "$");
    EXPECT_FALSE(Exists(Product(kLongTarget)));
    EXPECT_FALSE(Exists(Product(L"after.txt")));
}

}  // namespace
