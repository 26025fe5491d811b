// The summary page at the end of an interactive installation, in each of
// the three layouts: which boxes it shows, where, with which texts and
// initial states; OK starts what is ticked (a program of ours that notes
// how it was started, documents opened through the product's own
// association, an address through a URL protocol, the log in a viewer),
// closing the window starts nothing; and the information box takes the
// page's place when there is nothing to offer.
#include "tests/gui/WizardProduct.h"

#include "tests/support/CraftedInstaller.h"
#include "tests/support/ProgramRun.h"

#include <tlhelp32.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

const char* const kSuffix[] = {"2", "", "3"};
const char* const kLayoutName[] = {"plain", "side-bitmap", "banner"};

constexpr int kProgramBox = 1025;
constexpr int kDocumentBox = 1023;
constexpr int kSecondDocumentBox = 1029;
constexpr int kLogBox = 1027;

// What a product offers on its summary page and which boxes start ticked.
struct Offers {
    bool program = false, document = false, secondDocument = false, log = false;
    bool programTicked = false, documentTicked = false, secondDocumentTicked = false;
};

struct Box {
    int id;
    int text;
    bool shown;
    bool ticked;
};

// In the page's order.
std::vector<Box> Boxes(const Offers& offers)
{
    return {{kProgramBox, 84, offers.program, offers.programTicked},
            {kDocumentBox, 83, offers.document, offers.documentTicked},
            {kSecondDocumentBox, 87, offers.secondDocument, offers.secondDocumentTicked},
            {kLogBox, 85, offers.log, false}};
}

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

std::string ReadBytes(const std::wstring& path)
{
    const format::Bytes bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// A note of the launch probe: UTF-16LE.
std::wstring ReadNote(const std::wstring& path)
{
    const std::string bytes = ReadBytes(path);
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
}

bool AppearsWithin(const std::wstring& path, DWORD ms)
{
    for (DWORD waited = 0;; waited += 50) {
        if (std::filesystem::exists(path))
            return true;
        if (waited >= ms)
            return false;
        Sleep(50);
    }
}

// The running processes of this program file that the parent started.
std::vector<DWORD> RunningChildren(DWORD parent, const wchar_t* program)
{
    std::vector<DWORD> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return children;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == parent && _wcsicmp(entry.szExeFile, program) == 0)
            children.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return children;
}

void EndProcesses(const std::vector<DWORD>& ids)
{
    for (DWORD id : ids)
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
}

// The log viewer the installer started: Wine knows no program for ".LOG",
// so it is notepad, started by the installer itself.
std::vector<DWORD> LogViewersWithin(DWORD installer, DWORD ms)
{
    for (DWORD waited = 0;; waited += 50) {
        std::vector<DWORD> viewers = RunningChildren(installer, L"notepad.exe");
        if (!viewers.empty() || waited >= ms)
            return viewers;
        Sleep(50);
    }
}

std::string AnsiOf(const std::wstring& text)
{
    std::string out(text.size() * 2 + 1, '\0');
    const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                                      static_cast<int>(out.size()), "?", nullptr);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

class SummaryPage : public WizardProduct {
protected:
    void SetUp() override
    {
        WizardProduct::SetUp();
        // The program the product installs, and the one its documents open
        // with: the shell reads "%" in a document type's command as the
        // start of a variable, so that one stays out of the awkward folder.
        std::filesystem::create_directories(Path(L"opener"));
        for (const wchar_t* copy : {L"project\\dist\\launch-probe.exe", L"opener\\launch-probe.exe"})
            std::filesystem::copy_file(std::filesystem::path(WindowsPath(PALISADE_LAUNCH_PROBE)),
                                       std::filesystem::path(Path(copy)));
        // Tests of this program may run at once: each has a document type
        // and a URL protocol of its own.
        wchar_t tag[16];
        swprintf(tag, 16, L"%08x", static_cast<unsigned>(std::hash<std::wstring>()(Name())));
        extension_ = std::wstring(L".pst") + tag;
        protocol_ = std::wstring(L"palisade-summary-") + tag;
        std::filesystem::create_directories(Path(L"project\\dist\\docs"));
        std::ofstream(std::filesystem::path(Path(L"project\\dist\\readme" + extension_))) << "read me";
        std::ofstream(std::filesystem::path(Path(L"project\\dist\\docs\\notes" + extension_))) << "notes";
    }

    void TearDown() override
    {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, protocol_.c_str());
        WizardProduct::TearDown();
    }

    std::wstring InstallDir() const { return Path(Widened(kAwkwardFolderName)); }
    std::wstring Installed(const std::wstring& relative) const { return InstallDir() + L"\\" + relative; }
    std::wstring Address() const { return protocol_ + L":notes"; }
    std::wstring Opener() const { return Path(L"opener\\launch-probe.exe"); }

    // Where the summary's program and second document are, as the project
    // writes them; empty: the probe and the installed notes.
    struct Targets {
        std::string program;
        std::string secondDocument;
    };

    // A product with the summary page at the layout: greeting, directory,
    // Start-menu and progress pages off, so that the summary is the only
    // page; the log always written; the product's documents open with the
    // probe, through the product's own association.
    void BuildWith(const Offers& offers, int layout, const Targets& targets = {})
    {
        const std::string ext = Utf8Of(extension_);
        project = "[install]\nask_directory = false\nask_start_menu = false\nlog = \"always\"\n"
                  "[ui]\ngreeting = false\n[ui.progress]\nshow = false\n[ui.layouts]\nsummary = \"" +
                  std::string(kLayoutName[layout]) + "\"\n[ui.summary]\n";
        if (offers.program)
            project += "program = '" +
                       (targets.program.empty() ? "%InstallDir%\\launch-probe.exe" : targets.program) + "'\n";
        if (offers.document)
            project += "document = 'readme" + ext + "'\n";
        if (offers.secondDocument)
            project += "second_document = '" +
                       (targets.secondDocument.empty() ? "%InstallDir%\\docs\\notes" + ext
                                                       : targets.secondDocument) +
                       "'\n";
        project += "program_ticked = " + Bool(offers.programTicked) +
                   "\ndocument_ticked = " + Bool(offers.documentTicked) +
                   "\nsecond_document_ticked = " + Bool(offers.secondDocumentTicked) +
                   "\nview_log = " + Bool(offers.log) + "\n";
        project += "[[associations]]\nextension = '" + ext + "'\ntype_name = 'Palisade" + ext.substr(1) +
                   ".Document'\ncommand = '\"" + Utf8Of(Opener()) + "\" \"%1\"'\n";
        Build();
    }

    std::wstring Command() const { return InstallerCommand(L"/d:\"" + InstallDir() + L"\""); }

    // The page, its texts, its fixed controls and every box as the offers
    // say: shown or hidden, placed one below the other, ticked or not.
    PageView Summary(InstallerProcess& installer, const Offers& offers, int layout)
    {
        const PageView page = Next(installer, PageKind::Summary);
        if (page.kind != PageKind::Summary)
            return page;
        ExpectTemplate(page, std::string("SummaryDlg") + kSuffix[layout]);
        if (layout == 2) {
            EXPECT_EQ(page.caption, Str(65));
            EXPECT_EQ(page.Text(1035), Str(43));
        } else {
            EXPECT_EQ(page.caption, Str(43));
        }
        EXPECT_EQ(page.Has(1021), layout == 1);
        EXPECT_EQ(page.Text(1009), Str(42));
        EXPECT_EQ(page.Text(1001), Str(95));

        const std::vector<Box> boxes = Boxes(offers);
        int shown = 0;
        for (const Box& box : boxes)
            shown += box.shown;
        const int x = layout == 0 ? 4 : layout == 1 ? 102 : 20;
        int y = layout == 0 ? 32 + 7 * (4 - shown) : layout == 1 ? 52 : 78;
        for (const Box& box : boxes) {
            SCOPED_TRACE("box " + std::to_string(box.id));
            const ControlInfo* control = page.Find(box.id);
            if (!control) {
                ADD_FAILURE() << "missing";
                continue;
            }
            EXPECT_EQ(control->visible, box.shown);
            EXPECT_EQ(IsChecked(page.window, box.id), box.shown && box.ticked);
            if (!box.shown)
                continue;
            EXPECT_EQ(control->text, Str(box.text));
            const RECT place = DialogCornersToPixels(x, y, 275, y + 9);
            EXPECT_EQ(control->rect.left, place.left);
            EXPECT_EQ(control->rect.top, place.top);
            EXPECT_EQ(control->rect.right, place.right);
            EXPECT_EQ(control->rect.bottom, place.bottom);
            y += 14;
        }
        return page;
    }

    // What the run started after the page, one note each.
    struct Started {
        bool program = false, document = false, secondDocument = false, log = false;
    };

    // Waits for what should have started and checks how; then, once no
    // probe the installer started runs any more, that nothing else started.
    // The installer has ended, so whatever it started exists already.
    void ExpectStarted(const InstallerProcess& installer, const Started& expected,
                       const std::wstring& secondDocument)
    {
        const std::wstring program = Installed(L"started.txt");
        const std::wstring document = Path(L"opener\\opened readme" + extension_ + L".txt");
        const std::wstring secondName = secondDocument.substr(secondDocument.find_last_of(L"\\:") + 1);
        const std::wstring second = Path(L"opener\\opened " + secondName + L".txt");
        if (expected.program) {
            ASSERT_TRUE(AppearsWithin(program, 20000)) << "the program did not start";
            EXPECT_EQ(ReadNote(program), InstallDir()) << "its working folder";
        }
        if (expected.document) {
            ASSERT_TRUE(AppearsWithin(document, 20000)) << "the document was not opened";
            EXPECT_EQ(ReadNote(document), Installed(L"readme" + extension_));
        }
        if (expected.secondDocument) {
            ASSERT_TRUE(AppearsWithin(second, 20000)) << "the second document was not opened";
            EXPECT_EQ(ReadNote(second), secondDocument);
        }
        const std::vector<DWORD> viewers = LogViewersWithin(installer.Id(), expected.log ? 20000 : 0);
        EXPECT_EQ(viewers.size(), expected.log ? 1u : 0u) << "log viewers";
        EndProcesses(viewers);
        for (DWORD waited = 0;
             waited < 20000 && !RunningChildren(installer.Id(), L"launch-probe.exe").empty(); waited += 50)
            Sleep(50);
        EXPECT_EQ(std::filesystem::exists(program), expected.program) << "program";
        EXPECT_EQ(std::filesystem::exists(document), expected.document) << "document";
        EXPECT_EQ(std::filesystem::exists(second), expected.secondDocument) << "second document";
    }

    void RegisterAddressProtocol()
    {
        const std::wstring command = L"\"" + Opener() + L"\" \"%1\"";
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, protocol_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
        RegCloseKey(key);
        ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, (protocol_ + L"\\shell\\open\\command").c_str(), nullptr,
                                  REG_SZ, command.c_str(),
                                  static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    std::wstring extension_;
    std::wstring protocol_;
};

// ---- Placement, visibility and initial states, then OK ----------------------

struct Row {
    const char* name;
    int layout;
    Offers offers;
};

// n = 1 to 4 boxes in each layout, with different boxes missing; some rows
// ask for a box to be ticked that is not shown.
const Row kRows[] = {
    {"plain_program", 0, {true, false, false, false, true, false, false}},
    {"plain_document_log", 0, {false, true, false, true, false, true, true}},
    {"plain_program_second_log", 0, {true, false, true, true, false, true, true}},
    {"plain_all", 0, {true, true, true, true, true, false, true}},
    {"side_second", 1, {false, false, true, false, true, false, true}},
    {"side_program_document", 1, {true, true, false, false, false, true, false}},
    {"side_document_second_log", 1, {false, true, true, true, true, false, false}},
    {"side_all", 1, {true, true, true, true, false, true, true}},
    {"banner_log", 2, {false, false, false, true, true, true, true}},
    {"banner_program_second", 2, {true, false, true, false, true, false, false}},
    {"banner_program_document_second", 2, {true, true, true, false, true, true, true}},
    {"banner_all", 2, {true, true, true, true, true, true, false}},
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

class SummaryPlacement : public SummaryPage, public ::testing::WithParamInterface<Row> {};

TEST_P(SummaryPlacement, BoxesAsTheProductOffersThemAndOkStartsTheTickedOnes)
{
    const Row& row = GetParam();
    BuildWith(row.offers, row.layout);
    InstallerProcess installer(Command());
    ASSERT_TRUE(installer.Started());
    const PageView page = Summary(installer, row.offers, row.layout);
    ASSERT_EQ(page.kind, PageKind::Summary);
    Picture(page, std::string("summary-") + kLayoutName[row.layout]);
    Press(page.window, 1001);
    EXPECT_EQ(installer.WaitForExit(), 1u);

    const Offers& o = row.offers;
    ExpectStarted(installer,
                  {o.program && o.programTicked, o.document && o.documentTicked,
                   o.secondDocument && o.secondDocumentTicked, false},
                  Installed(L"docs\\notes" + extension_));
    EXPECT_NE(ReadBytes(Installed(L"Uninstall\\Install.LOG")).find("Installation log for: "),
              std::string::npos);
    UninstallQuietly();
}

INSTANTIATE_TEST_SUITE_P(Rows, SummaryPlacement, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

// ---- The user's choices -----------------------------------------------------

// The user unticks the program and ticks the document and the log: OK
// follows the boxes as they are, not as they started. The second target is
// an address, opened as it stands.
TEST_F(SummaryPage, OkStartsWhatIsTickedWhenThePageEnds)
{
    Offers offers{true, true, true, true, true, false, true};
    BuildWith(offers, 1, {"", Utf8Of(Address())});
    RegisterAddressProtocol();
    InstallerProcess installer(Command());
    const PageView page = Summary(installer, offers, 1);
    ASSERT_EQ(page.kind, PageKind::Summary);
    Click(page.window, kProgramBox);
    Click(page.window, kDocumentBox);
    Click(page.window, kLogBox);
    EXPECT_FALSE(IsChecked(page.window, kProgramBox));
    EXPECT_TRUE(IsChecked(page.window, kDocumentBox));
    EXPECT_TRUE(IsChecked(page.window, kLogBox));
    Picture(ReadPage(page.window), "ticked");
    Press(page.window, 1001);
    EXPECT_EQ(installer.WaitForExit(), 1u);
    ExpectStarted(installer, {false, true, true, true}, Address());
    UninstallQuietly();
}

TEST_F(SummaryPage, ClosingThePageStartsNothingEvenWithEveryBoxTicked)
{
    Offers offers{true, true, true, true, true, true, true};
    BuildWith(offers, 0);
    InstallerProcess installer(Command());
    const PageView page = Summary(installer, offers, 0);
    ASSERT_EQ(page.kind, PageKind::Summary);
    Click(page.window, kLogBox);
    ASSERT_TRUE(IsChecked(page.window, kLogBox));
    PostMessageW(page.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(installer.WaitForExit(), 1u);
    ExpectStarted(installer, {}, Installed(L"docs\\notes" + extension_));
    UninstallQuietly();
}

// The program's path holds the awkward folder name; the line goes to
// Install.LOG, which the log's finishing step has already written.
TEST_F(SummaryPage, ProgramThatCannotStartIsNotedInInstallLog)
{
    Offers offers{true, false, false, false, true, false, false};
    BuildWith(offers, 2, {"%InstallDir%\\missing program.exe", ""});
    InstallerProcess installer(Command());
    const PageView page = Summary(installer, offers, 2);
    ASSERT_EQ(page.kind, PageKind::Summary);
    Press(page.window, 1001);
    EXPECT_EQ(installer.WaitForExit(), 1u);
    const std::string log = ReadBytes(Installed(L"Uninstall\\Install.LOG"));
    const std::string line = "Failed to launch app: " + AnsiOf(Installed(L"missing program.exe")) + "\r\n";
    const size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << log;
    const std::string error = log.substr(at + line.size());
    EXPECT_GT(error.size(), 2u) << "the system's text of the failure";
    EXPECT_EQ(error.substr(error.size() - 2), "\r\n");
    EXPECT_EQ(error.find("\r\n"), error.size() - 2) << "one line of error text ends the log";
    UninstallQuietly();
}

// ---- The information box instead of the page ---------------------------------

struct BoxCase {
    const char* name;
    std::string project;
    bool restartQuestion;
};

const BoxCase kBoxCases[] = {
    {"nothing_offered", "[install]\nask_directory = false\nask_start_menu = false\n", false},
    // Without the log always written there is no log to offer.
    {"log_offered_but_not_written",
     "[install]\nask_directory = false\nask_start_menu = false\n[ui.summary]\nview_log = true\n", false},
    {"restart_needed",
     "[install]\nask_directory = false\nask_start_menu = false\nrestart_required = true\n"
     "[ui.summary]\nprogram = 'readme.txt'\n",
     true},
};

void PrintTo(const BoxCase& boxCase, std::ostream* out)
{
    *out << boxCase.name;
}

class InformationBox : public WizardProduct, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(InformationBox, TakesThePlaceOfTheSummaryPage)
{
    project = GetParam().project + "[ui]\ngreeting = false\n[ui.progress]\nshow = false\n";
    Build();
    InstallerProcess installer(InstallerCommand(L"/d:\"" + Path(L"app") + L"\""));
    const PageView box = Next(installer, PageKind::MessageBox);
    ASSERT_EQ(box.kind, PageKind::MessageBox);
    EXPECT_EQ(box.caption, Str(43));
    EXPECT_EQ(box.Text(0xFFFF), Str(42));
    Picture(box, "completion");
    Press(box.window, IDOK);
    if (GetParam().restartQuestion) {
        const PageView question = Next(installer, PageKind::MessageBox);
        ASSERT_EQ(question.kind, PageKind::MessageBox);
        EXPECT_EQ(question.Text(0xFFFF), Str(37));
        Press(question.window, IDNO);
    }
    EXPECT_EQ(installer.NextWindow(20000), nullptr) << "a window after the closing message";
    EXPECT_EQ(installer.WaitForExit(), 1u);
    UninstallQuietly();
}

INSTANTIATE_TEST_SUITE_P(Cases, InformationBox, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
