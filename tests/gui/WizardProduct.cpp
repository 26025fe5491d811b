/*
 * Writes a small project into a temporary folder of the running test, has the builder turn it into
 * setup.exe, and gives tests the means to drive that installer and its uninstaller window by
 * window. SetUp fixes the folder and product name from which every later path and registry key
 * derives. A test then fills in `project` and calls Build, which also reads the finished installer
 * back, so that Str can supply the expected texts. Page layouts come from a table in dialog units,
 * converted to pixels only when compared. TearDown removes the uninstall key and the folder.
 */
#include "tests/gui/WizardProduct.h"

#include "tests/support/CraftedInstaller.h"
#include "tests/support/ProgramRun.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

// Written as bytes, so the source file's encoding does not matter. No hex digit may directly
// follow an escape, or the escape would swallow it. The name must also stay free of quotes and
// backslashes, because Build puts it between TOML quotes without escaping.
const char kAwkwardName[] = "\xC4\xB2ssel Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC & % ^ ( ) ! ' ;";
const char kAwkwardFolderName[] = "\xC4\xB2ssel Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC & % ^ ( ) ! '";

namespace {

// One control of a page: its id, then its rectangle in dialog units relative to the client area.
struct Box {
    int id, x, y, width, height;
};

using Layout = std::vector<Box>;

// The margins are 4 units on a page 280 wide: the second button starts at 198 and is 78 wide, so
// it ends at 276, as the line above (4 + 272) does. Only pages 218 high can use this row, since
// 201 + 13 leaves the same 4 below.
const Layout kButtons = {{66, 4, 196, 272, 1}, {1001, 116, 201, 78, 13}, {1003, 198, 201, 78, 13}};
const Layout kSide = {{1021, 4, 4, 94, 188}};
// The banner spans a page of 280: 81 + 199 and 85 + 195 both reach the right edge. A page of
// another width needs rows of its own, as ProgressDlg3 has with 81 + 144 = 225.
const Layout kBanner = {{1032, 0, 0, 280, 26}, {1034, 81, 4, 199, 8}, {1035, 85, 14, 195, 8}};

Layout Join(std::initializer_list<Layout> parts)
{
    Layout all;
    for (const Layout& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Expected client size and controls of one page. The list need not be complete: ExpectTemplate
// looks up the listed ids and ignores other controls on the page.
struct Template {
    int width, height;
    Layout controls;
};

const std::map<std::string, Template>& Templates()
{
    // Built on the first call and kept for the whole run. Pages that lack one of the two usual
    // buttons, or place them elsewhere, spell the row out instead of joining kButtons:
    // GreetingDlg3 is 152 high, so its buttons sit at 135 and end at 148.
    static const std::map<std::string, Template> templates = {
        {"LanguageDlg",
         {280, 218, Join({kSide, {{1009, 102, 4, 174, 16}, {1017, 102, 24, 174, 168}}, kButtons})}},
        {"LanguageDlg2", {280, 218, Join({{{1009, 4, 4, 272, 16}, {1017, 54, 24, 172, 164}}, kButtons})}},
        {"LanguageDlg3",
         {280, 218, Join({kBanner, {{1009, 4, 30, 272, 16}, {1017, 54, 50, 172, 138}}, kButtons})}},
        {"GreetingDlg",
         {280, 218, Join({kSide, {{1009, 102, 24, 174, 168}, {1040, 102, 164, 174, 24}}, kButtons})}},
        {"GreetingDlg3",
         {280, 152,
          Join({kBanner,
                {{1009, 4, 30, 272, 96},
                 {1040, 4, 110, 272, 16},
                 {1001, 116, 135, 78, 13},
                 {1003, 198, 135, 78, 13},
                 {66, 4, 130, 272, 1}}})}},
        {"LicenseDlg",
         {280, 218, Join({kSide, {{1009, 102, 4, 174, 24}, {1005, 102, 32, 174, 160}}, kButtons})}},
        {"LicenseDlg2", {280, 218, Join({{{1009, 4, 4, 272, 16}, {1005, 4, 24, 272, 168}}, kButtons})}},
        {"LicenseDlg3",
         {280, 218, Join({kBanner, {{1009, 4, 30, 272, 16}, {1005, 4, 50, 272, 138}}, kButtons})}},
        {"ReadmeDlg",
         {280, 218, Join({kSide, {{1009, 102, 4, 174, 24}, {1005, 102, 32, 174, 160}}, kButtons})}},
        {"ReadmeDlg2", {280, 218, Join({{{1009, 4, 4, 272, 16}, {1005, 4, 24, 272, 168}}, kButtons})}},
        {"ReadmeDlg3",
         {280, 218, Join({kBanner, {{1009, 4, 30, 272, 16}, {1005, 4, 50, 272, 138}}, kButtons})}},
        {"ChooseDirDlg",
         {280, 218,
          Join({kSide,
                {{1009, 102, 20, 174, 24},
                 {1015, 102, 48, 174, 12},
                 {1013, 198, 64, 78, 13},
                 {1036, 102, 90, 174, 8},
                 {1037, 102, 98, 174, 8}},
                kButtons})}},
        {"ChooseDirDlg2",
         {280, 218,
          Join({{{1009, 4, 12, 272, 16},
                 {1015, 4, 32, 272, 12},
                 {1013, 198, 48, 78, 13},
                 {1036, 4, 74, 272, 8},
                 {1037, 4, 82, 272, 8}},
                kButtons})}},
        {"ChooseDirDlg3",
         {280, 218,
          Join({kBanner,
                {{1009, 4, 38, 272, 16},
                 {1015, 4, 58, 272, 12},
                 {1013, 198, 74, 78, 13},
                 {1036, 4, 100, 272, 8},
                 {1037, 4, 108, 272, 8}},
                kButtons})}},
        {"StartMenuDlg",
         {280, 218,
          Join({kSide,
                {{1009, 102, 20, 174, 24}, {1015, 102, 48, 174, 12}, {1013, 198, 64, 78, 13}},
                kButtons})}},
        {"StartMenuDlg2",
         {280, 218,
          Join({{{1009, 4, 12, 272, 16}, {1015, 4, 32, 272, 12}, {1013, 198, 48, 78, 13}}, kButtons})}},
        {"StartMenuDlg3",
         {280, 218,
          Join({kBanner,
                {{1009, 4, 38, 272, 16}, {1015, 4, 58, 272, 12}, {1013, 198, 74, 78, 13}},
                kButtons})}},
        {"EnterPassword",
         {269,
          78,
          {{1009, 3, 4, 263, 20},
           {1039, 0, 32, 85, 10},
           {1019, 88, 31, 140, 12},
           {66, 3, 57, 263, 1},
           {1001, 106, 62, 78, 13},
           {1003, 188, 62, 78, 13}}}},
        {"ProgressDlg",
         {280, 218,
          Join({kSide,
                {{1009, 102, 4, 174, 24},
                 {1007, 102, 32, 174, 9},
                 {1011, 102, 61, 174, 24},
                 {66, 4, 196, 272, 1},
                 {1003, 198, 201, 78, 13}}})}},
        {"ProgressDlg2",
         {195,
          73,
          {{1009, 5, 4, 185, 8}, {1007, 5, 16, 185, 9}, {1011, 5, 30, 185, 16}, {1003, 60, 57, 75, 12}}}},
        {"ProgressDlg3",
         {225,
          99,
          {{1032, 0, 0, 225, 26},
           {1034, 81, 4, 144, 8},
           {1035, 85, 14, 140, 8},
           {1009, 5, 30, 215, 8},
           {1007, 5, 42, 215, 9},
           {1011, 5, 55, 215, 16},
           {1003, 75, 83, 75, 12}}}},
        {"MustUninstall",
         {269,
          61,
          {{1009, 3, 10, 263, 20}, {66, 3, 40, 263, 1}, {1001, 106, 45, 78, 13}, {1003, 188, 45, 78, 13}}}},
        // The summary's check boxes are placed when the page opens.
        {"SummaryDlg",
         {280, 218,
          Join({kSide, {{1009, 102, 4, 174, 24}, {66, 4, 196, 272, 1}, {1001, 198, 201, 78, 13}}})}},
        {"SummaryDlg2", {280, 110, {{1009, 4, 4, 272, 24}, {66, 4, 89, 272, 1}, {1001, 198, 93, 78, 13}}}},
        {"SummaryDlg3",
         {280, 218,
          Join({kBanner, {{1009, 4, 30, 272, 24}, {66, 4, 196, 272, 1}, {1001, 198, 201, 78, 13}}})}},
    };
    return templates;
}

}  // namespace

std::string Utf8Of(const std::wstring& text)
{
    // A UTF-16 unit needs at most three bytes in UTF-8, so four per unit is ample. The extra byte
    // keeps the buffer from being empty; for empty text the conversion returns 0 and the result
    // shrinks to an empty string.
    std::string out(text.size() * 4 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::string TomlString(const std::wstring& text)
{
    std::string quoted = "\"";
    // Working byte by byte is enough, since the bytes of a multi-byte UTF-8 character never equal
    // a backslash or a quote. A path such as C:\a becomes "C:\\a". Control characters pass through
    // unescaped, so the text must not contain line breaks.
    for (char c : Utf8Of(text)) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

namespace {

void ReplaceAll(std::wstring& text, const std::wstring& what, const std::wstring& with)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. `what` must not be empty, or the loop would find a match at
    // every position and never end.
    for (size_t at = 0; (at = text.find(what, at)) != std::wstring::npos; at += with.size())
        text.replace(at, what.size(), with);
}

}  // namespace

std::wstring Widened(const std::string& utf8)
{
    return Widen(utf8);
}

// Returns an empty string when the value is missing, is not a string or does not fit the buffer,
// so a caller cannot tell these from a value that is empty. Callers that need a command assert
// that it is not empty.
std::wstring ReadRegistry(HKEY root, const std::wstring& key, const wchar_t* value)
{
    wchar_t data[4096] = {};
    DWORD size = sizeof data - sizeof(wchar_t);
    if (RegGetValueW(root, key.c_str(), value, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
        return {};
    return data;
}

void WizardProduct::SetUp()
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring test = FileNameForCurrentTest(L"");
    root_ = std::wstring(temp) + test;
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ + L"\\project\\dist\\data");
    // Narrows each character to one byte, which keeps the name intact only while test names are
    // plain ASCII.
    std::string shortName(test.begin(), test.end());
    std::filesystem::remove_all(WindowsPath(PALISADE_SCREENSHOTS) + L"\\" + test);
    // Takes what follows the first hyphen, so "Suite-Case" gives "Case". Without a hyphen, find
    // returns npos, npos + 1 wraps to 0 and the whole name is used.
    nameUtf8_ = "Wizard " + shortName.substr(shortName.find('-') + 1) + " " + kAwkwardName;
    for (char& c : nameUtf8_)
        if (c == '/')
            c = ' ';
    // Binary mode keeps the bytes as given; text mode would turn each "\n" into "\r\n" and alter
    // both files.
    auto write = [this](const wchar_t* name, const std::string& text) {
        std::ofstream(std::filesystem::path(Path(std::wstring(L"project\\") + name)), std::ios::binary)
            << text;
    };
    write(L"dist\\readme.txt", "Read me first.\r\n");
    std::string program;
    // Gives the same 5000 bytes on every run, zero bytes included. The cast keeps the low eight
    // bits: i = 100 gives 700 + 7 = 707, stored as 195. The i / 13 term keeps the pattern from
    // simply repeating every 256 bytes.
    for (int i = 0; i < 5000; ++i)
        program.push_back(static_cast<char>(i * 7 + i / 13));
    write(L"dist\\data\\program.bin", program);
}

void WizardProduct::TearDown()
{
    // The result is ignored, because a test that never installed, or has already uninstalled,
    // leaves no key to delete.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, UninstallKey().c_str());
    std::filesystem::remove_all(root_);
}

std::wstring WizardProduct::Name() const
{
    return Widen(nameUtf8_);
}

// The product name is the last part of the path. It must be neither empty nor contain a backslash,
// since TearDown deletes the whole tree below this key.
std::wstring WizardProduct::UninstallKey() const
{
    return L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + Name();
}

void WizardProduct::Build()
{
    // The order matters in TOML: keys belong to the header above them, so `project` may begin with
    // further [product] keys before it opens sections. The newline before [[files]] ends the last
    // line of `project` if the test did not.
    std::string toml = "[product]\nname = \"" + nameUtf8_ +
                       "\"\nversion = \"1.0\"\npublisher = \"Palisade Tests\"\n" + project +
                       "\n[[files]]\nsource = \"dist/**\"\n";
    std::ofstream(std::filesystem::path(Path(L"project\\project.toml")), std::ios::binary) << toml;
    const ProgramResult build = RunProgram(L"\"" + WindowsPath(PALISADE_BUILDER) + L"\" \"" +
                                           Path(L"project\\project.toml") + L"\" -o \"" + Path(L"setup.exe") +
                                           L"\" --stub \"" + WindowsPath(PALISADE_ENGINE) + L"\" --quiet");
    // A failed assertion leaves only Build, not the calling test, which runs on unless it checks
    // HasFatalFailure.
    ASSERT_TRUE(build.started);
    ASSERT_EQ(build.exitCode, 0u) << toml;
    const format::Bytes file = ReadWholeFile(Path(L"setup.exe"));
    // Fills contents_, which Str reads; Str is therefore of use only after a successful Build.
    ASSERT_EQ(format::readInstaller(file, contents_), format::Code::Ok);
}

std::wstring WizardProduct::InstallerCommand(const std::wstring& switches) const
{
    return L"\"" + Path(L"setup.exe") + L"\"" + (switches.empty() ? L"" : L" " + switches);
}

std::wstring WizardProduct::Str(int number, int language) const
{
    const format::Script& script = contents_.script;
    // Only the string number is checked; `language` must be one the installer holds.
    if (number < 0 || number >= script.stringsPerLanguage)
        return {};
    const std::u16string& stored =
        script.localisedString(static_cast<size_t>(number), static_cast<size_t>(language));
    // Copies unit by unit, which is correct because wchar_t on Windows holds UTF-16 just as
    // char16_t does.
    std::wstring text(stored.begin(), stored.end());
    wchar_t windows[MAX_PATH + 1] = {};
    GetWindowsDirectoryW(windows, MAX_PATH + 1);
    ReplaceAll(text, L"<product>", Name());
    ReplaceAll(text, L"<description>", Name());
    ReplaceAll(text, L"<os>", windows);
    return text;
}

// Returns the page even when it is of the wrong kind, and an empty PageView when no window comes.
// The failures are non-fatal, as a fatal gtest assertion needs a function returning void, so
// callers may go on with a null window.
PageView WizardProduct::Next(InstallerProcess& installer, PageKind expected)
{
    PageView page;
    for (;;) {
        HWND window = installer.NextWindow();
        EXPECT_NE(window, nullptr) << "no " << PageKindName(expected) << " page came";
        if (!window)
            return {};
        // Reading comes before the check that the window still exists: a window that is there
        // afterwards did not vanish halfway through the reading.
        page = ReadPage(window);
        // A window that closed while it was read is no page to go on with.
        if (!IsWindow(window) || !IsWindowVisible(window))
            continue;
        if (page.kind != PageKind::Progress || expected == PageKind::Progress)
            break;
    }
    // The picture is taken before the failure is reported, while the unexpected window is still on
    // the screen.
    if (page.kind != expected)
        Picture(page, "unexpected");
    EXPECT_EQ(page.kind, expected) << PageKindName(page.kind) << " \"" << Utf8Of(page.caption) << "\" ("
                                   << Utf8Of(page.Text(0xFFFF)) << ") instead of " << PageKindName(expected);
    return page;
}

std::wstring WizardProduct::PictureFolder() const
{
    const std::wstring folder = WindowsPath(PALISADE_SCREENSHOTS) + L"\\" + FileNameForCurrentTest(L"");
    std::filesystem::create_directories(folder);
    return folder;
}

void WizardProduct::Picture(const PageView& page, const std::string& what)
{
    const std::wstring folder = PictureFolder();
    char name[128];
    // Counting up before use makes the first picture "01-", and the padding keeps files sorted in
    // the order taken. `what` becomes part of the file name, so it must be short and hold no
    // characters that file names forbid.
    snprintf(name, sizeof name, "\\%02d-%s.png", ++pictures_, what.c_str());
    EXPECT_TRUE(SaveScreenshot(page.window, folder + Widen(name))) << what;
}

void WizardProduct::ExpectTemplate(const PageView& page, const std::string& templateName)
{
    SCOPED_TRACE(templateName);
    // at() throws for a name missing from the table, so a misspelt template fails the test instead
    // of comparing nothing.
    const Template& expected = Templates().at(templateName);
    const RECT size = DialogUnitsToPixels(0, 0, expected.width, expected.height);
    EXPECT_EQ(page.client.right, size.right);
    EXPECT_EQ(page.client.bottom, size.bottom);
    for (const Box& box : expected.controls) {
        const ControlInfo* control = page.Find(box.id);
        // Fatal, unlike the edge checks below, because the pointer is dereferenced next. The edges
        // are checked one by one so that a single run reports each that is off.
        ASSERT_NE(control, nullptr) << "control " << box.id;
        const RECT rect = DialogUnitsToPixels(box.x, box.y, box.width, box.height);
        EXPECT_EQ(control->rect.left, rect.left) << "control " << box.id;
        EXPECT_EQ(control->rect.top, rect.top) << "control " << box.id;
        EXPECT_EQ(control->rect.right, rect.right) << "control " << box.id;
        EXPECT_EQ(control->rect.bottom, rect.bottom) << "control " << box.id;
    }
}

// A missing folder gives an empty map, just as an empty one does, and subfolders without files
// leave no trace. Keys are relative, such as data\program.bin, so trees from different places can
// be compared directly.
std::map<std::wstring, std::string> WizardProduct::Tree(const std::wstring& folder)
{
    std::map<std::wstring, std::string> files;
    if (!std::filesystem::exists(folder))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const format::Bytes bytes = ReadWholeFile(entry.path().wstring());
        files[std::filesystem::relative(entry.path(), folder).wstring()] =
            std::string(bytes.begin(), bytes.end());
    }
    return files;
}

void WizardProduct::UninstallQuietly()
{
    const std::wstring command = ReadRegistry(HKEY_LOCAL_MACHINE, UninstallKey(), L"QuietUninstallString");
    ASSERT_FALSE(command.empty());
    const ProgramResult run = RunProgram(command);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0u) << Utf8Of(command);
    // Each dialog is its own non-fatal failure, so the report lists them all along with the exit
    // code.
    for (const SeenDialog& dialog : run.dialogs)
        ADD_FAILURE() << "the quiet uninstallation showed \"" << Utf8Of(dialog.caption)
                      << "\": " << Utf8Of(dialog.text);
    // The uninstaller removes itself through a batch file after it ended.
    Sleep(1500);
}

// Call it after SetUp, which creates the folder, and before Build, which packs the file. The
// returned text opens a new [[files]] table, so append it last: keys placed after it would belong
// to that table.
std::string WizardProduct::SharedFileEntry()
{
    std::filesystem::create_directories(Path(L"project\\shared"));
    // The process id keeps the names of test processes running at the same time apart.
    const std::string name = "progress-shared " + std::to_string(GetCurrentProcessId()) + ".dat";
    std::ofstream(std::filesystem::path(Path(L"project\\shared\\") + Widened(name))) << "shared";
    HKEY counts = nullptr;
    // Opens the key if it exists and creates it otherwise, leaving existing counts untouched.
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
                              0, nullptr, 0, KEY_READ, nullptr, &counts, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(counts);
    return "[[files]]\nsource = \"shared/*.dat\"\nkind = \"shared\"\n";
}

void WizardProduct::ProgressPageAndQuestion(InstallerProcess& uninstaller, PageView& page, PageView& question)
{
    // Both views must come in empty, or the loop ends too early. Next cannot serve here because it
    // drops progress pages unless told to expect one. Whatever is not a progress page counts as
    // the question, and a later window of the same sort replaces the earlier.
    while (!page.window || !question.window) {
        HWND window = uninstaller.NextWindow();
        ASSERT_NE(window, nullptr);
        const PageView seen = ReadPage(window);
        (seen.kind == PageKind::Progress ? page : question) = seen;
    }
}

void WizardProduct::FinishAtTheCompletionBox(InstallerProcess& uninstaller)
{
    // Next skips a progress page that is still showing, so this may be called as soon as the last
    // question is answered.
    const PageView done = Next(uninstaller, PageKind::MessageBox);
    EXPECT_EQ(done.caption, Str(15));
    EXPECT_EQ(done.Text(0xFFFF), Str(34));
    // The box has to be closed before the wait, since the uninstaller does not end while it is
    // open.
    Press(done.window, IDOK);
    EXPECT_EQ(uninstaller.WaitForExit(), 0u);
}
