// The progress values and status texts an installation goes through, from
// the data area of a crafted installer of a few hundred small files (mapped
// in this process) through the files, the component registration and the
// integration steps after them: every change of the bar and the status line
// is recorded as it happens.
#include "components/ComponentRegistration.h"
#include "engine/FileExtraction.h"
#include "engine/SystemIntegration.h"
#include "format/ProductFlags.h"
#include "session/InstallSettings.h"
#include "tests/support/CraftedInstaller.h"
#include "tests/unit/engine/ArchiveTestSupport.h"
#include "tests/unit/engine/FileInstallation.h"
#include "ui/ProgressBar.h"
#include "ui/ProgressWatcher.h"
#include "ui/StatusLine.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

constexpr int kFileCount = 300;
constexpr int kReadingBlockStatus = 29;
constexpr int kInstallingStatus = 54;
constexpr char kUnnamedOnStatusLine[] = "b/0@+";
// "Ĳssel Café 東京 & % ^ ( ) ! '" in UTF-8, under the narrow-text marker. A
// ";" would end the path for the path helpers, which read lists of paths.
constexpr char kFolderUtf8[] = "|\xC4\xB2ssel Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC & % ^ ( ) ! '";
constexpr wchar_t kFolderW[] = L"\u0132ssel Caf\u00E9 \u6771\u4EAC & % ^ ( ) ! '";

struct Snapshot {
    ProgressPart changed;
    int progress;
    int status;
    std::wstring text;
};

std::vector<Snapshot> snapshots;

void TakeSnapshot(ProgressPart changed)
{
    snapshots.push_back({changed, CurrentProgress(), CurrentStatus(), Std(CurrentStatusText())});
}

struct ProgressCase {
    const char* name;
    std::uint64_t extraFlags;
    int unnamedIndex;  // the record named "b/0@+", or -1
    bool pathsShown;
};

void PrintTo(const ProgressCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgressSequence : public FileInstallation, public ::testing::WithParamInterface<ProgressCase> {
protected:
    void TearDown() override
    {
        WatchProgress(nullptr);
        FileInstallation::TearDown();
    }

    format::ArchiveContents Product300() const
    {
        format::ArchiveContents contents = SampleProduct();
        contents.files.clear();
        for (int i = 0; i < kFileCount; ++i) {
            format::FileRecord file;
            file.name = i == GetParam().unnamedIndex ? kUnnamedOnStatusLine : FileName(i);
            file.dateTime = {2024, 3, 9, 10, 30, 0};
            file.content.assign(200, static_cast<std::uint8_t>('a' + i % 26));
            contents.files.push_back(file);
        }
        return contents;
    }

    static std::string FileName(int i)
    {
        char name[16];
        snprintf(name, sizeof name, "\\f%03d.txt", i);
        return std::string(kFolderUtf8) + name;
    }

    std::wstring TargetOf(int i) const
    {
        wchar_t name[16];
        swprintf(name, 16, L"\\f%03d.txt", i);
        return Std(Product(kFolderW)) + name;
    }
};

// Consecutive equal values once.
std::vector<int> DistinctProgress(const std::vector<Snapshot>& taken)
{
    std::vector<int> values;
    for (const Snapshot& s : taken)
        if (values.empty() || values.back() != s.progress)
            values.push_back(s.progress);
    return values;
}

TEST_P(ProgressSequence, RisesThroughTheFilesWithTheirPaths)
{
    const ProgressCase& c = GetParam();
    const format::ArchiveContents contents = Product300();
    format::WriterOptions options;
    options.blockSize = 4096;
    MappedInstaller installer(contents, options);
    OpenThroughEngine(Archive(), installer.Path(), installer.Image());
    Installation().script.productFlags = contents.script.productFlags | c.extraFlags;

    SetProgress(0);
    snapshots.clear();
    WatchProgress(&TakeSnapshot);
    ExtractFiles();
    RegisterComponentsAfterFiles();
    IntegrateWithSystem();
    WatchProgress(nullptr);

    std::vector<int> expected = {0, 21, 26, 27};
    for (int i = 0; i < kFileCount; ++i) {
        const int value = 28 + 62 * i / kFileCount;
        if (expected.back() != value)
            expected.push_back(value);
    }
    expected.insert(expected.end(), {91, 92, 93, 95, 98, 99});
    EXPECT_EQ(DistinctProgress(snapshots), expected);

    // Each record's own line right after its progress, in archive order.
    std::vector<Snapshot> perFile;
    int blockReads = 0;
    for (const Snapshot& s : snapshots) {
        if (s.changed != ProgressPart::StatusLine || s.progress < 28 || s.progress > 90)
            continue;
        if (s.status == kReadingBlockStatus)
            ++blockReads;
        else if (s.status == kInstallingStatus || !s.text.empty())
            perFile.push_back(s);
    }
    ASSERT_EQ(perFile.size(), static_cast<size_t>(kFileCount));
    for (int i = 0; i < kFileCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(perFile[i].progress, 28 + 62 * i / kFileCount);
        if (c.pathsShown && i != c.unnamedIndex) {
            EXPECT_EQ(perFile[i].text, TargetOf(i));
        } else {
            EXPECT_EQ(perFile[i].status, kInstallingStatus);
            EXPECT_TRUE(perFile[i].text.empty());
        }
    }
    // 300 records of more than 200 bytes fill many blocks of 4096.
    EXPECT_GT(blockReads, 10);
    EXPECT_LT(blockReads, kFileCount);
    EXPECT_EQ(snapshots.front().status, 62);
    EXPECT_EQ(Std(CurrentStatusText()), L"");
    // "b/0@+" names no file that can be written; every other record lands.
    if (c.unnamedIndex < 0)
        EXPECT_EQ(Summary(), "") << LogText();
    EXPECT_EQ(ReadFixture(String(TargetOf(kFileCount - 1).c_str())),
              std::string(200, 'a' + (kFileCount - 1) % 26));
}

const ProgressCase kCases[] = {
    {"PathsOnTheStatusLine", 0, -1, true},
    {"Bit49KeepsPathsOff", format::product_flag::NoPathsOnStatusLine, -1, false},
    {"UnnamedRecordShowsString54", 0, 150, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProgressSequence, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
