// What the uninstaller's progress page is told while it removes a product
// made by palisade-build and installed under Wine with /a: the status texts
// and progress values of every step in order, each file's path on the
// status line (unless the product keeps it fixed) with the bar rising
// through the file list. The removal runs in this process so that every
// change can be watched as it happens.
#include "core/Paths.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "tests/e2e/ProductInstallation.h"
#include "tests/support/ComponentFixtures.h"
#include "tests/support/CraftedInstaller.h"
#include "tests/support/RegistryValue.h"
#include "tests/unit/core/TestFolder.h"
#include "ui/ProgressBar.h"
#include "ui/ProgressWatcher.h"
#include "ui/StatusLine.h"
#include "uninstall/RecordReader.h"
#include "uninstall/RecordWriter.h"
#include "uninstall/UninstallProcedure.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kHostile[] = L"\u0132ssel Caf\u00e9 \u6771\u4eac & % ^ ( ) !";
constexpr wchar_t kFontsKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

// One change of the page, as text: "status 70", "progress 11" or the
// status line's own text.
std::vector<std::wstring> changes;

void RecordChange(ProgressPart changed)
{
    if (changed == ProgressPart::Bar)
        changes.push_back(L"progress " + std::to_wstring(CurrentProgress()));
    else if (CurrentStatus() >= 0)
        changes.push_back(L"status " + std::to_wstring(CurrentStatus()));
    else
        changes.push_back(Std(CurrentStatusText()));
}

std::string Listed(const std::vector<std::wstring>& texts)
{
    std::string listing;
    for (const std::wstring& text : texts)
        listing += Utf8(text) + "\n";
    return listing;
}

struct ProgressCase {
    const char* name;
    bool fixedStatus;  // [ui.progress] fixed_status: no paths on the status line
};

void PrintTo(const ProgressCase& c, std::ostream* os)
{
    *os << c.name;
}

class UninstallProgress : public ProductInstallation, public ::testing::WithParamInterface<ProgressCase> {
protected:
    void SetUp() override
    {
        ProductInstallation::SetUp();
        fontFile_ = L"PalTstSans-progress-" + std::to_wstring(GetCurrentProcessId()) + L".ttf";
        fontName_ = L"PalTst Sans " + std::to_wstring(GetCurrentProcessId()) + L" (TrueType)";
        wchar_t fonts[MAX_PATH] = {};
        SHGetFolderPathW(nullptr, CSIDL_FONTS, nullptr, 0, fonts);
        fontPath_ = std::wstring(fonts) + L"\\" + fontFile_;
    }

    void TearDown() override
    {
        WatchProgress(nullptr);
        Installation() = InstallSettings();
        Sequence() = SequenceState();
        DeleteFileW(fontPath_.c_str());
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kFontsKey, fontName_.c_str());
        ProductInstallation::TearDown();
    }

    std::wstring App() const { return Path(L"app ") + kHostile; }

    void AddDistFile(const std::wstring& relative)
    {
        const std::wstring path = Path(L"project\\dist\\") + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(WriteWholeFile(path, format::Bytes{'d', '\r', '\n'}));
        installed_.push_back(App() + L"\\" + relative);
    }

    void BuildAndInstall()
    {
        std::filesystem::create_directories(Path(L"project\\fonts"));
        ASSERT_TRUE(CopyFileW(ComponentFixture(L"PalTstSans.ttf").c_str(),
                              Path((L"project\\fonts\\" + fontFile_).c_str()).c_str(), FALSE));
        BuildProject("[product]\nname = \"" + Utf8(name_) +
                     "\"\nversion = \"1.0\"\npublisher = \"Palisade Tests\"\n\n"
                     "[ui.progress]\nfixed_status = " +
                     (GetParam().fixedStatus ? "true" : "false") +
                     "\n\n[[files]]\nsource = \"dist/**\"\n\n"
                     "[[files]]\nsource = \"fonts/" +
                     Utf8(fontFile_) + "\"\nkind = \"font\"\nfont_name = \"" + Utf8(fontName_) + "\"\n");
        const ProgramResult run = RunProgram(L"\"" + Path(L"setup.exe") + L"\" /a /d:\"" + App() + L"\"");
        ASSERT_TRUE(run.started);
        ASSERT_EQ(run.exitCode, 1u);
        for (const std::wstring& file : installed_)
            ASSERT_TRUE(Exists(file)) << Utf8(file);
        ASSERT_TRUE(Exists(fontPath_));
    }

    // The lines of the record's file list, read by the uninstaller's reader.
    std::vector<std::string> RecordedFileLines() const
    {
        UninstallData data;
        String failure;
        EXPECT_TRUE(LoadUninstallRecord(UninstallRecordPath(String((App() + L"\\Uninstall").c_str())),
                                        String(name_.c_str()), data, failure))
            << Utf8(Std(failure));
        Array<String> lines;
        data.fileList.Split(lines, "\r\n");
        std::vector<std::string> result;
        for (int i = 0; i < lines.Count(); ++i)
            result.emplace_back(lines.At(i).Data(), static_cast<size_t>(lines.At(i).Length()));
        return result;
    }

    // The changes the removal of a product with these file-list lines goes
    // through: each step's status and progress, each file's path and the
    // bar's share of the list, the folders (longest first) at 93.
    std::vector<std::wstring> ExpectedChanges(const std::vector<std::string>& lines) const
    {
        const bool paths = !GetParam().fixedStatus;
        std::vector<std::wstring> expected = {L"status 70", L"progress 1", L"status 67",  L"progress 3",
                                              L"status 68", L"progress 5", L"progress 10"};
        std::vector<std::wstring> folders;
        const int count = static_cast<int>(lines.size());
        for (int i = 0; i < count; ++i) {
            const std::string& line = lines[static_cast<size_t>(i)];
            if (line[0] == '~') {
                folders.push_back(Std(WidePath(String(line.substr(1).c_str()))));
                continue;
            }
            if (line[0] == '!')
                continue;
            if (paths)
                expected.push_back(Std(WidePath(String(line.c_str()))));
            expected.push_back(L"progress " + std::to_wstring(11 + 81 * i / count));
        }
        expected.insert(expected.end(), {L"progress 92", L"progress 93"});
        std::stable_sort(folders.begin(), folders.end(),
                         [](const std::wstring& a, const std::wstring& b) { return a.size() > b.size(); });
        if (paths)
            expected.insert(expected.end(), folders.begin(), folders.end());
        expected.insert(expected.end(), {L"status 69", L"progress 95", L"progress 96", L"progress 97",
                                         L"progress 98", L"progress 100"});
        return expected;
    }

    std::wstring fontFile_;
    std::wstring fontName_;
    std::wstring fontPath_;
    std::vector<std::wstring> installed_;
};

TEST_P(UninstallProgress, StepsInOrderWithTheFilesPaths)
{
    // In the order the builder packs them: byte order of their paths.
    AddDistFile(L"data\\d.dat");
    AddDistFile(L"readme.txt");
    AddDistFile(std::wstring(kHostile) + L"\\a & b.txt");
    AddDistFile(std::wstring(kHostile) + L"\\deep\\c.dat");
    AddDistFile(std::wstring(kHostile) + L"\\" + kHostile + L".txt");
    BuildAndInstall();
    const std::vector<std::string> lines = RecordedFileLines();
    ASSERT_GE(lines.size(), installed_.size());

    UninstallRequest request;
    request.uninstallName = String(name_.c_str());
    request.silent = true;
    RecordedProduct product;
    changes.clear();
    WatchProgress(&RecordChange);
    const bool removed = Uninstall(request, product);
    WatchProgress(nullptr);

    ASSERT_TRUE(removed);
    EXPECT_EQ(changes, ExpectedChanges(lines)) << Listed(changes);
    // The paths the test itself installed, named on the line in list order.
    std::vector<std::wstring> shown;
    for (const std::wstring& change : changes)
        if (std::find(installed_.begin(), installed_.end(), change) != installed_.end())
            shown.push_back(change);
    EXPECT_EQ(shown, GetParam().fixedStatus ? std::vector<std::wstring>() : installed_) << Listed(changes);
    for (const std::wstring& file : installed_)
        EXPECT_FALSE(Exists(file)) << Utf8(file);
    EXPECT_FALSE(Exists(fontPath_));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, kFontsKey, fontName_.c_str()).type,
              static_cast<DWORD>(REG_NONE));
}

const ProgressCase kCases[] = {
    {"PathsOnTheStatusLine", false},
    {"FixedStatusLine", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, UninstallProgress, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
