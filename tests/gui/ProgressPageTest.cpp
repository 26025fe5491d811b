// The progress page of builder-made products of a few hundred files, read
// through the Windows API while the installation runs: its template in each
// layout, its texts and place on the screen, the bar and the status line
// rising through the files with their target paths, Cancel with its
// question and what Yes takes back, no page without ProductFlags bit 51,
// and the uninstaller's page with Cancel disabled.
#include "tests/gui/WizardProduct.h"
#include "tests/support/ProgramRun.h"

#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

namespace {

// 400 files of 8192 bytes make 3,276,800 bytes of payload. The bar has 62 steps for the files, so
// one step covers about six files.
constexpr int kManyFiles = 400;
constexpr int kFileBytes = 8192;
constexpr int kBar = 1007;
constexpr int kStatusLine = 1011;

// Fills the file from a 32-bit xorshift generator, so a seed gives the same bytes on every run,
// and bytes without a pattern leave a compressor little to gain. The generator would stay at zero
// if it started there. Seeds 0 to 399 add at most 3,159,681 to the start value, which neither
// wraps nor reaches zero.
std::string NoiseFile(int seed)
{
    std::string bytes(kFileBytes, '\0');
    std::uint32_t state = 2463534242u + static_cast<std::uint32_t>(seed) * 7919u;
    for (char& c : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = static_cast<char>(state);
    }
    return bytes;
}

// The primary monitor's desktop without the taskbar, in screen coordinates like those of
// GetWindowRect, so ExpectPlaced can compare the two directly.
RECT WorkArea()
{
    RECT area = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// One reading of the page. The text is the older half, because SampleUntilClosed asks for it
// before the position.
struct Sample {
    int position;
    std::wstring text;
};

class ProgressProduct : public WizardProduct {
protected:
    void SetUp() override
    {
        WizardProduct::SetUp();
        // The folder has to exist first, since an ofstream creates a file but not its parent
        // folders.
        std::filesystem::create_directories(Path(L"project\\dist\\many"));
        for (int i = 0; i < kManyFiles; ++i) {
            wchar_t name[32];
            swprintf(name, 32, L"project\\dist\\many\\f%03d.bin", i);
            // The temporary stream closes at the end of the statement, so each file is complete
            // before the next one starts. Binary mode keeps newline bytes in the noise from being
            // expanded.
            std::ofstream(std::filesystem::path(Path(name)), std::ios::binary) << NoiseFile(i);
        }
        folder_ = Path(L"app ") + Widened(kAwkwardFolderName);
        // This assigns the project text, so tests add their own settings after SetUp and before
        // Build. The text ends inside the [ui] table; an addition therefore begins with a table
        // header of its own. The directory, Start-menu and greeting pages are off, so the tests
        // can expect the progress page first.
        project = "[install]\ndirectory = " + TomlString(folder_) +
                  "\nask_directory = false\nask_start_menu = false\n"
                  "[ui]\ngreeting = false\n";
    }

    // The record index of each target path, for the status line's texts.
    std::map<std::wstring, int> TargetIndexes() const
    {
        std::map<std::wstring, int> indexes;
        for (size_t i = 0; i < contents_.files.size(); ++i) {
            std::string name = contents_.files[i].name;
            // A leading '|' in a record's name is not part of the target path: "|a.txt" is looked
            // up as "a.txt" below the installation folder.
            if (!name.empty() && name[0] == '|')
                name.erase(0, 1);
            // If two records share a target, the later index replaces the earlier one.
            indexes[folder_ + L"\\" + Widened(name)] = static_cast<int>(i);
        }
        return indexes;
    }

    // The lowest bar position expected while the file with this index is named. With 400 files,
    // index 0 gives 28, index 200 gives 28 + 12400 / 400 = 59 and index 399 gives 28 + 61 = 89, as
    // the division rounds down. The record list must not be empty.
    int FileProgress(int index) const { return 28 + 62 * index / static_cast<int>(contents_.files.size()); }

    // Reads the page until it closes: the status line first, then the bar,
    // so that the bar never lags behind the file the text names.
    std::vector<Sample> SampleUntilClosed(HWND page, const std::function<void(const Sample&)>& each = {})
    {
        // Polls without a pause or a time limit, so it returns only when the page goes away. The
        // callback runs between two readings; while it works, no samples are taken.
        std::vector<Sample> samples;
        while (IsWindow(page)) {
            Sample sample{0, ControlText(page, kStatusLine)};
            sample.position = ProgressBarPosition(page);
            // A page that vanishes between the two questions gives a negative position. The
            // half-finished sample is dropped, so an empty text from a closed page never reaches
            // the checks.
            if (sample.position < 0 || !IsWindow(page))
                break;
            samples.push_back(sample);
            // An empty std::function tests as false, and calling it would throw.
            if (each)
                each(sample);
        }
        return samples;
    }

    // Samples until the bar has reached `position`; false when the page
    // closed first.
    static bool WaitForPosition(HWND page, int position)
    {
        for (;;) {
            const int now = ProgressBarPosition(page);
            // The closed page is tested before the target, and there is no deadline: the loop ends
            // when the bar arrives or the page closes.
            if (now < 0 || !IsWindow(page))
                return false;
            if (now >= position)
                return true;
            Sleep(1);
        }
    }

    // The page once the bar is among the files; null when it closed first.
    HWND PageAmongTheFiles(InstallerProcess& installer)
    {
        const PageView page = Next(installer, PageKind::Progress);
        if (page.kind != PageKind::Progress)
            return nullptr;
        // The files begin at 28, so 30 means that some are already done: with 400 files,
        // FileProgress first gives 30 at index 13 (806 / 400 = 2).
        if (!WaitForPosition(page.window, 30)) {
            // The ASSERT macros need a function returning void, so the failure is recorded here
            // and the caller has to stop on the null result.
            ADD_FAILURE() << "the page closed before the files";
            return nullptr;
        }
        return page.window;
    }

    void ExpectEveryFileInstalled() const
    {
        for (const auto& [target, index] : TargetIndexes())
            EXPECT_TRUE(std::filesystem::exists(target)) << Utf8Of(target);
    }

    void FinishWithClosingMessage(InstallerProcess& installer)
    {
        const PageView done = Next(installer, PageKind::MessageBox);
        // 0xFFFF is the control id a message box gives its text.
        EXPECT_EQ(done.Text(0xFFFF), Str(42)) << "the closing message";
        Press(done.window, IDOK);
        // The exit code is 1 after a completed installation and also after a cancelled one, so the
        // tests tell the two apart by messages and files.
        EXPECT_EQ(installer.WaitForExit(), 1u);
    }

    std::wstring folder_;
};

// One row drives both sides of the test: layout, horizontal and vertical are written into the
// project, and the same placement words, the template name and the smooth flag say what the page
// must show.
struct LayoutCase {
    const char* name;
    const char* layout;
    const char* templateName;
    bool smooth;
    const char* horizontal;
    const char* vertical;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// place of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgressLayouts : public ProgressProduct, public ::testing::WithParamInterface<LayoutCase> {};

// Where the position code puts the page within the work area (the background
// window is not maximised).
void ExpectPlaced(HWND page, const std::string& horizontal, const std::string& vertical)
{
    RECT own = {};
    GetWindowRect(page, &own);
    const RECT area = WorkArea();
    // For the centre, the middle of the area and half the size are rounded separately. A width of
    // 301 in an area from 0 to 1024 gives 512 - 150 = 362, whereas (1024 - 301) / 2 would give
    // 361.
    const int width = own.right - own.left, height = own.bottom - own.top;
    if (horizontal == "left")
        EXPECT_EQ(own.left, area.left);
    else if (horizontal == "right")
        EXPECT_EQ(own.right, area.right);
    else
        EXPECT_EQ(own.left, (area.left + area.right) / 2 - width / 2);
    if (vertical == "top")
        EXPECT_EQ(own.top, area.top);
    else if (vertical == "bottom")
        EXPECT_EQ(own.bottom, area.bottom);
    else
        EXPECT_EQ(own.top, (area.top + area.bottom) / 2 - height / 2);
}

TEST_P(ProgressLayouts, RisesThroughTheFilesWithTheirPaths)
{
    const LayoutCase& c = GetParam();
    project += std::string("[ui.layouts]\nprogress = \"") + c.layout + "\"\n[ui.progress]\nhold_ms = 700\n" +
               "horizontal = \"" + c.horizontal + "\"\nvertical = \"" + c.vertical + "\"\n";
    Build();
    InstallerProcess installer(InstallerCommand());
    ASSERT_TRUE(installer.Started());
    const PageView page = Next(installer, PageKind::Progress);
    ASSERT_EQ(page.kind, PageKind::Progress);

    ExpectTemplate(page, c.templateName);
    EXPECT_EQ(page.Text(1009), Str(39));
    EXPECT_EQ(page.Text(1003), Str(49));
    EXPECT_TRUE(page.Find(1003)->enabled);
    // The banner layout shows string 54 in control 1035 and uses string 65 as its caption; the
    // other two layouts have string 54 as the caption itself.
    if (std::string(c.layout) == "banner") {
        EXPECT_EQ(page.caption, Str(65));
        EXPECT_EQ(page.Text(1035), Str(54));
    } else {
        EXPECT_EQ(page.caption, Str(54));
    }
    // PageView keeps no window styles, so the bar is asked directly while the page is still open.
    const LONG barStyle = GetWindowLongW(GetDlgItem(page.window, kBar), GWL_STYLE);
    EXPECT_EQ((barStyle & PBS_SMOOTH) != 0, c.smooth);
    ExpectPlaced(page.window, c.horizontal, c.vertical);
    // Starts at 1 so that only an answer of zero from the page can pass as a refusal.
    DWORD_PTR endSession = 1;
    EXPECT_TRUE(SendMessageTimeoutW(page.window, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 5000, &endSession));
    EXPECT_EQ(endSession, 0u) << "the end of the session is refused while the page is open";

    bool pictured = false;
    const std::vector<Sample> samples = SampleUntilClosed(page.window, [&](const Sample& sample) {
        // Takes one picture, at the first sample from 50 upwards, which lies well inside the
        // files' range of 28 to 90.
        if (pictured || sample.position < 50)
            return;
        pictured = true;
        Picture(page, std::string("progress-") + c.layout);
        if (std::string(c.layout) == "side-bitmap") {
            EXPECT_TRUE(SaveScreenArea(FindProcessWindow(installer.Id(), L"ZIV Window Class"),
                                       PictureFolder() + L"\\background-with-progress.png"));
        }
    });
    EXPECT_TRUE(pictured);
    // The closing message is answered and the process has ended before the samples are judged, so
    // a failed expectation below cannot leave the installer waiting.
    FinishWithClosingMessage(installer);

    const std::map<std::wstring, int> targets = TargetIndexes();
    const std::wstring readingBlock = Str(29), installing = Str(54);
    // -1 lets the first record, index 0, pass the order check.
    int previousPosition = 0, previousIndex = -1;
    std::vector<int> positionsWithPaths;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(Utf8Of(sample.text) + " at " + std::to_string(sample.position));
        EXPECT_GE(sample.position, previousPosition) << "the bar never goes back";
        previousPosition = sample.position;
        // Only the stretch from 28 to 90 belongs to the files. Outside it the bar must still not
        // fall, but the text is left unchecked.
        if (sample.position < 28 || sample.position > 90)
            continue;
        const auto target = targets.find(sample.text);
        // Within the files' stretch, a text that is no target path must be one of two known status
        // texts.
        if (target == targets.end()) {
            EXPECT_TRUE(sample.text == readingBlock || sample.text == installing);
            continue;
        }
        // Equal indexes are allowed because several samples can catch the same file.
        EXPECT_GE(target->second, previousIndex) << "the files come in archive order";
        previousIndex = target->second;
        // Only a lower bound holds, since the bar may move on after the text was read. With 400
        // files, index 200 requires at least 59, and 60 is just as good.
        EXPECT_GE(sample.position, FileProgress(target->second));
        // Comparing with the last entry is enough to count distinct positions as long as the bar
        // never falls: 40, 40, 41 adds two entries.
        if (positionsWithPaths.empty() || positionsWithPaths.back() != sample.position)
            positionsWithPaths.push_back(sample.position);
    }
    EXPECT_GE(positionsWithPaths.size(), 5u) << "the bar was seen rising through the files";
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // sampled.
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.back().position, 100);
    EXPECT_EQ(samples.back().text, Str(36));
    ExpectEveryFileInstalled();
}

// Across the three rows, each horizontal and each vertical placement occurs once. The names avoid
// hyphens because they become part of the test names, where GoogleTest accepts only letters,
// digits and underscores.
const LayoutCase kLayouts[] = {
    {"Plain", "plain", "ProgressDlg2", true, "left", "bottom"},
    {"SideBitmap", "side-bitmap", "ProgressDlg", false, "center", "center"},
    {"Banner", "banner", "ProgressDlg3", true, "right", "top"},
};

INSTANTIATE_TEST_SUITE_P(Layout, ProgressLayouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

using ProgressCancel = ProgressProduct;

TEST_F(ProgressCancel, YesTakesBackWhatWasInstalled)
{
    project += "[ui.progress]\nhold_ms = 700\n";
    Build();
    InstallerProcess installer(InstallerCommand());
    HWND page = PageAmongTheFiles(installer);
    ASSERT_NE(page, nullptr);
    Press(page, 1003);
    const PageView question = Next(installer, PageKind::MessageBox);
    EXPECT_EQ(question.caption, Str(20));
    EXPECT_EQ(question.Text(0xFFFF), Str(28));
    ASSERT_TRUE(question.Has(IDYES) && question.Has(IDNO));
    // Read while the question is open, as the starting point for showing that the bar moves again
    // after No.
    const int asked = ProgressBarPosition(page);
    Press(question.window, IDNO);
    // Three more steps are about twenty of 400 files. The wait also fails if No closes the page.
    ASSERT_TRUE(WaitForPosition(page, asked + 3)) << "No lets the installation go on";

    Press(page, 1003);
    const PageView again = Next(installer, PageKind::MessageBox);
    EXPECT_EQ(again.Text(0xFFFF), Str(28));
    // Checked before Yes is pressed, so that the cancellation is known to fall within the files'
    // stretch and not after it.
    EXPECT_LE(ProgressBarPosition(page), 90) << "cancelled among the files";
    // Shows that there was something to take back; without it, the missing folder at the end would
    // prove little.
    EXPECT_TRUE(std::filesystem::exists(folder_ + L"\\many\\f000.bin"));
    Press(again.window, IDYES);
    const PageView cancelled = Next(installer, PageKind::MessageBox);
    EXPECT_EQ(cancelled.caption, Str(65));
    EXPECT_EQ(cancelled.Text(0xFFFF), Str(98));
    Press(cancelled.window, IDOK);
    EXPECT_EQ(installer.WaitForExit(), 1u);

    EXPECT_FALSE(std::filesystem::exists(folder_)) << "nothing of the product is left";
    EXPECT_EQ(ReadRegistry(HKEY_LOCAL_MACHINE, UninstallKey(), L"InstallLocation"), L"");
}

TEST_F(ProgressCancel, FilesThatStoodThereBeforeStay)
{
    project += "[ui.progress]\nhold_ms = 700\n";
    Build();
    // The first record replaces a file of the user's; the rest are new.
    std::filesystem::create_directories(folder_ + L"\\data");
    // The user's files are written after the build and before the installer starts, so it finds
    // them already in place.
    std::ofstream(std::filesystem::path(folder_ + L"\\data\\program.bin"), std::ios::binary) << "the user's";
    std::ofstream(std::filesystem::path(folder_ + L"\\notes.txt"), std::ios::binary) << "the user's";
    InstallerProcess installer(InstallerCommand());
    HWND page = PageAmongTheFiles(installer);
    ASSERT_NE(page, nullptr);
    Press(page, 1003);
    Press(Next(installer, PageKind::MessageBox).window, IDYES);
    // The second box is the message that follows the cancellation, and the process ends only after
    // it is answered.
    Press(Next(installer, PageKind::MessageBox).window, IDOK);
    EXPECT_EQ(installer.WaitForExit(), 1u);
    const auto left = Tree(folder_);
    // The size and the two lookups together mean that exactly these two paths remain; the data
    // folder itself is not counted as an entry.
    EXPECT_EQ(left.size(), 2u);
    EXPECT_EQ(left.count(L"notes.txt"), 1u);
    EXPECT_EQ(left.count(L"data\\program.bin"), 1u);
}

using NoProgressPage = ProgressProduct;

TEST_F(NoProgressPage, TheInstallationRunsToItsEnd)
{
    project += "[ui.progress]\nshow = false\nhold_ms = 700\n";
    Build();
    InstallerProcess installer(InstallerCommand());
    ASSERT_TRUE(installer.Started());
    // Takes whatever window comes first instead of asking for a kind, because the point is that
    // this window is already the closing message.
    HWND first = installer.NextWindow();
    ASSERT_NE(first, nullptr);
    const PageView done = ReadPage(first);
    EXPECT_EQ(done.kind, PageKind::MessageBox) << "no progress page before the closing message";
    EXPECT_EQ(done.Text(0xFFFF), Str(42));
    Press(done.window, IDOK);
    EXPECT_EQ(installer.WaitForExit(), 1u);
    ExpectEveryFileInstalled();
}

using UninstallerProgress = ProgressProduct;

// The shared file's question comes while the page is up, and holds it there
// to be read.
TEST_F(UninstallerProgress, BannerPageWithCancelDisabled)
{
    project += "[uninstall]\nask_shared_files = true\n" + SharedFileEntry();
    Build();
    InstallerProcess installation(InstallerCommand(L"/a"));
    // With /a the installation is waited for without a window being answered. It must be finished
    // before the uninstall command is read from the registry.
    ASSERT_EQ(installation.WaitForExit(), 1u);
    const std::wstring command = ReadRegistry(HKEY_LOCAL_MACHINE, UninstallKey(), L"UninstallString");
    ASSERT_FALSE(command.empty());

    InstallerProcess uninstaller(command);
    const PageView confirmation = Next(uninstaller, PageKind::MessageBox);
    EXPECT_EQ(confirmation.Text(0xFFFF), Str(53));
    Press(confirmation.window, IDYES);
    PageView page, question;
    ProgressPageAndQuestion(uninstaller, page, question);
    // A fatal assertion inside a helper returns only from that helper, so the test has to ask for
    // it before using page and question.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(question.caption, Str(35));
    // Out of the way of the picture.
    SetWindowPos(question.window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Reads the page afresh while the unanswered question still holds it open; every check and the
    // picture must therefore come before Yes is pressed.
    page = ReadPage(page.window);
    ExpectTemplate(page, "ProgressDlg3");
    EXPECT_EQ(page.caption, Str(55));
    EXPECT_EQ(page.Text(1035), Str(55));
    EXPECT_EQ(page.Text(1009), Str(71));
    EXPECT_EQ(page.Text(1003), Str(49));
    EXPECT_FALSE(page.Find(1003)->enabled) << "an uninstallation cannot be cancelled";
    // The project names no position here, so this is the placement without a setting.
    ExpectPlaced(page.window, "center", "center");
    Picture(page, "uninstall-progress");
    Press(question.window, IDYES);
    // Allows a minute instead of the default ten seconds, since the rest of the removal runs
    // before the page closes.
    EXPECT_TRUE(WaitUntilClosed(page.window, 60000));
    // The uninstaller ends with 0, unlike the installer, whose finished run ends with 1.
    EXPECT_EQ(uninstaller.WaitForExit(), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder_ + L"\\readme.txt"));
    EXPECT_EQ(ReadRegistry(HKEY_LOCAL_MACHINE, UninstallKey(), L"InstallLocation"), L"");
}

}  // namespace
