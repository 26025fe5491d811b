// One interactive installation through every page, in each of the three
// layouts: each page's texts (from the built installer's string table),
// control rectangles (from the page templates) and buttons, and at the end
// the product installed exactly as an unattended installation installs it.
#include "tests/gui/WizardProduct.h"

#include "tests/support/ProgramRun.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Indexed by the layout number, in the same order as kLayoutName: layout 0 appends "2", layout 1
// nothing, layout 2 "3". The two arrays must keep the same order, since SetUp builds with the one
// and Template checks with the other.
const char* const kSuffix[] = {"2", "", "3"};
const char* const kLayoutName[] = {"plain", "side-bitmap", "banner"};

// These numbers serve twice, as the language of a string-table lookup and as the entry's index in
// the language page's list, so they must follow the order of "languages" in the project text.
constexpr int kEnglish = 0;
constexpr int kGerman = 1;

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or it would match at every position and
// the loop would not end.
void Replace(std::string& text, const std::string& what, const std::string& with)
{
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
}

// For example "LicenseDlg" in layout 2 gives "LicenseDlg3", and in layout 1 it stays "LicenseDlg".
std::string Template(const char* page, int layout)
{
    return std::string(page) + kSuffix[layout];
}

// The engine's size text ("%.2f MB" ...).
std::wstring SizeText(long long bytes)
{
    // A double, so the divisions keep their fraction: 1536 bytes become "1.50 KB".
    const double kilo = 1024;
    char text[64];
    // Each limit belongs to the larger unit: 1023 gives "1023 bytes", 1024 gives "1.00 KB". The
    // last limit needs the 64-bit factor, because 1024 to the fourth power does not fit in an int.
    if (bytes < 1024)
        snprintf(text, sizeof text, "%lld bytes", bytes);
    else if (bytes < 1024 * 1024)
        snprintf(text, sizeof text, "%.2f KB", bytes / kilo);
    else if (bytes < 1024LL * 1024 * 1024)
        snprintf(text, sizeof text, "%.2f MB", bytes / kilo / kilo);
    else if (bytes < 1024LL * 1024 * 1024 * 1024)
        snprintf(text, sizeof text, "%.2f GB", bytes / kilo / kilo / kilo);
    else
        snprintf(text, sizeof text, "%.2f TB", bytes / kilo / kilo / kilo / kilo);
    return Widened(text);
}

// The test parameter is the layout number. Each page method waits for the next window, checks it
// and leaves it with a button press, which brings up the window for the next method. They
// therefore have to be called in the order in which the installer shows its pages.
class EveryPage : public WizardProduct, public ::testing::WithParamInterface<int> {
public:
    int layout() const { return GetParam(); }

    void SetUp() override
    {
        WizardProduct::SetUp();
        // Binary mode keeps "\r\n" as written; text mode would add another carriage return, and
        // Licence compares the text exactly. The temporary stream closes the file at the end of
        // the statement, before Build runs.
        std::ofstream(std::filesystem::path(Path(L"project\\licence.txt")), std::ios::binary)
            << "Licence of <product>.\r\nUse it well.\r\n";
        // The placeholder stands inside a bold group, so Readme finds its plain sentence only if
        // the name is filled in and the markup is interpreted.
        std::ofstream(std::filesystem::path(Path(L"project\\readme.rtf")), std::ios::binary)
            << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Read me: {\\b <product>} is ready.\\par}";
        const std::string l = std::string("\"") + kLayoutName[layout()] + "\"";
        project = "website = \"https://example.invalid/wizard\"\n"
                  "[install]\npassword = \"Sesam \xC3\xB6"
                  "ffne dich\"\nlog = \"always\"\n"
                  "start_menu_folder = \"" +
                  Utf8Of(MenuTop()) +
                  "\\\\Sub\"\n"
                  "[ui]\nlanguages = [\"English\", \"Deutsch\"]\nlicences = [\"licence.txt\"]\n"
                  "readmes = [\"readme.rtf\"]\nbanner_text = \"Banner of <product>\"\n"
                  "[ui.layouts]\ngreeting = " +
                  l + "\nlanguage = " + l + "\nlicence = " + l + "\nreadme = " + l + "\ndirectory = " + l +
                  "\nstart_menu = " + l + "\n";
    }

    // The caption and banner lines by layout.
    void ExpectTitle(const PageView& page, int title, int language = kEnglish)
    {
        // In the banner layout the title moves into control 1035 and the caption becomes string
        // 65. In the other two the caption is the title itself and the banner line must be absent.
        if (layout() == 2) {
            EXPECT_EQ(page.caption, Str(65, language));
            EXPECT_EQ(page.Text(1034), Banner());
            EXPECT_EQ(page.Text(1035), Str(title, language));
        } else {
            EXPECT_EQ(page.caption, Str(title, language));
            EXPECT_FALSE(page.Has(1034));
        }
        // Checks both directions: control 1021 must exist in the side-bitmap layout and must be
        // missing in the others.
        EXPECT_EQ(page.Has(1021), layout() == 1);
    }

    // The project's banner_text after the product name has replaced its placeholder.
    std::wstring Banner() const { return L"Banner of " + Name(); }

    // The layouts' runs may share the machine: a Start-menu folder of each.
    std::wstring MenuTop() const
    {
        return L"Menu " + std::to_wstring(layout()) + L" " + Widened(kAwkwardFolderName);
    }

    // Checks the page in English, switches it to German and back within the same window, and
    // leaves it in English, because the later pages are compared with the English strings.
    void Language(InstallerProcess& installer)
    {
        PageView page = Next(installer, PageKind::Language);
        ASSERT_EQ(page.kind, PageKind::Language);
        ExpectTemplate(page, Template("LanguageDlg", layout()));
        ExpectTitle(page, 94);
        EXPECT_EQ(page.Text(1009), Str(82));
        EXPECT_EQ(page.Text(1001), Str(48));
        EXPECT_EQ(page.Text(1003), Str(49));
        EXPECT_EQ(ListEntries(page.window, 1017), (std::vector<std::wstring>{L"\tEnglish", L"\tDeutsch"}));
        EXPECT_EQ(SelectedListEntry(page.window, 1017), kEnglish);
        Picture(page, "language");

        SelectListEntry(page.window, 1017, kGerman);
        // A PageView is a snapshot, so the page has to be read again before the changed texts can
        // be seen.
        page = ReadPage(page.window);
        EXPECT_EQ(page.Text(1009), Str(82, kGerman));
        EXPECT_EQ(page.Text(1001), Str(48, kGerman));
        ExpectTitle(page, 94, kGerman);
        SelectListEntry(page.window, 1017, kEnglish);
        EXPECT_EQ(ReadPage(page.window).Text(1009), Str(82));
        Press(page.window, 1001);
    }

    // The plain layout greets with a message box; the other two have a page of their own, which
    // also shows the website link.
    void Greeting(InstallerProcess& installer)
    {
        if (layout() == 0) {
            const PageView box = Next(installer, PageKind::MessageBox);
            ASSERT_EQ(box.kind, PageKind::MessageBox);
            EXPECT_EQ(box.caption, Str(65));
            // 0xFFFF is the id of a message box's text control, the same one by which KindOf
            // recognises a message box.
            EXPECT_EQ(box.Text(0xFFFF), Str(1));
            EXPECT_TRUE(box.Has(IDOK));
            EXPECT_EQ(box.Text(IDCANCEL), Str(49));
            Picture(box, "greeting");
            Press(box.window, IDOK);
            return;
        }
        const PageView page = Next(installer, PageKind::Greeting);
        ASSERT_EQ(page.kind, PageKind::Greeting);
        ExpectTemplate(page, Template("GreetingDlg", layout()));
        ExpectTitle(page, layout() == 2 ? 103 : 65);
        // The banner layout's text begins with two line breaks before the string itself.
        EXPECT_EQ(page.Text(1009), (layout() == 2 ? L"\r\n\r\n" : L"") + Str(1));
        // The string table holds a bare "<a>"; the page must show it with the project's website as
        // its target. If the string had no "<a>", find would return npos and replace would throw.
        std::wstring link = Str(105);
        link.replace(link.find(L"<a>"), 3, L"<a href=\"https://example.invalid/wizard\">");
        EXPECT_EQ(page.Text(1040), link);
        EXPECT_EQ(page.Find(1040)->className, L"SysLink");
        Picture(page, "greeting");
        Press(page.window, 1001);
    }

    // Tries a password that differs only in the case of its first letter, expects a delayed
    // refusal, then enters the right one on the same page.
    void Password(InstallerProcess& installer)
    {
        const PageView page = Next(installer, PageKind::Password);
        ASSERT_EQ(page.kind, PageKind::Password);
        ExpectTemplate(page, "EnterPassword");
        EXPECT_EQ(page.caption, Str(75));
        EXPECT_EQ(page.Text(1009), Str(76));
        EXPECT_EQ(page.Text(1039), Str(27));
        EXPECT_EQ(page.Text(1001), L"OK");
        EXPECT_EQ(page.Text(1003), Str(49));
        Picture(page, "password");
        TypeInto(page.window, 1019, L"sesam \u00F6ffne dich");  // wrong case
        // The clock starts before the press, so the measured time takes in the installer's whole
        // pause. The polling in Next can only lengthen it, which is why just a lower bound is
        // checked.
        const auto pressed = std::chrono::steady_clock::now();
        Press(page.window, 1001);
        const PageView refusal = Next(installer, PageKind::MessageBox);
        ASSERT_EQ(refusal.kind, PageKind::MessageBox);
        const auto waited = std::chrono::steady_clock::now() - pressed;
        EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 450);
        EXPECT_EQ(refusal.Text(0xFFFF), Str(102));
        EXPECT_EQ(refusal.caption, Str(21));
        Press(refusal.window, IDOK);
        // The second attempt begins only when the refusal is gone and the page has control again.
        ASSERT_TRUE(WaitUntilClosed(refusal.window));
        EXPECT_TRUE(IsWindowVisible(page.window)) << "the page stays after a wrong password";
        TypeInto(page.window, 1019, L"Sesam \u00F6ffne dich");
        Press(page.window, 1001);
    }

    // What differs between the licence and the readme page. The four numbers are string-table
    // entries; boxClass is the window class expected of text control 1005.
    struct DocumentStrings {
        const char* templateBase;
        int title, heading, next, cancel;
        const wchar_t* boxClass;
        const char* picture;
    };

    // A licence or readme page; the text box's text.
    std::wstring Document(InstallerProcess& installer, const DocumentStrings& strings)
    {
        const PageView page = Next(installer, PageKind::Document);
        // A fatal assertion cannot be used in a function that returns a value. The empty text
        // makes the caller's comparison fail instead.
        if (page.kind != PageKind::Document)
            return {};
        ExpectTemplate(page, Template(strings.templateBase, layout()));
        ExpectTitle(page, strings.title);
        EXPECT_EQ(page.Text(1009), Str(strings.heading));
        EXPECT_EQ(page.Text(1001), Str(strings.next));
        EXPECT_EQ(page.Text(1003), Str(strings.cancel));
        EXPECT_EQ(page.Find(1005)->className, strings.boxClass);
        Picture(page, strings.picture);
        Press(page.window, 1001);
        // The text comes from the snapshot taken before the press, so it does not matter that the
        // page may have closed by now.
        return page.Text(1005);
    }

    void Licence(InstallerProcess& installer)
    {
        // An exact comparison: the placeholder must be filled in and both line breaks kept, the
        // last one included.
        EXPECT_EQ(Document(installer, {"LicenseDlg", 44, 47, 45, 46, L"Edit", "licence"}),
                  L"Licence of " + Name() + L".\r\nUse it well.\r\n");
    }

    void Readme(InstallerProcess& installer)
    {
        // Looks for the sentence inside the text instead of comparing the whole, so whatever the
        // rich-text control adds around it does not matter.
        EXPECT_NE(Document(installer, {"ReadmeDlg", 50, 51, 48, 49, L"RichEdit20W", "readme"})
                      .find(L"Read me: " + Name() + L" is ready."),
                  std::wstring::npos)
            << "rich text shows as text";
    }

    // Recomputes the size the page should announce: the uninstaller's image as it is, plus each
    // content rounded up to whole clusters of drive C:. With clusters of 4096 a content of 5000
    // bytes counts as (5000 + 4095) / 4096 = 2 clusters, or 8192 bytes. Contents of size zero or
    // less add nothing.
    long long Estimate() const
    {
        DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
        GetDiskFreeSpaceW(L"C:\\", &sectors, &bytes, &freeClusters, &clusters);
        const long long drive = static_cast<long long>(sectors) * bytes;
        // If the drive could not be asked, the product is zero; 4096 then stands in and keeps the
        // division below from dividing by zero.
        const long long cluster = drive != 0 ? drive : 4096;
        long long total = static_cast<long long>(contents_.uninstallerImage.size());
        for (int32_t size : contents_.header.contentSizes)
            if (size > 0)
                total += (size + cluster - 1) / cluster * cluster;
        return total;
    }

    // Gives the bytes available to the calling user, which a quota can make smaller than the
    // drive's free space. It stays 0 when the drive cannot be read.
    static long long FreeOn(const wchar_t* root)
    {
        ULARGE_INTEGER free = {}, total = {};
        GetDiskFreeSpaceExW(root, &free, &total, nullptr);
        return static_cast<long long>(free.QuadPart);
    }

    void Directory(InstallerProcess& installer, const std::wstring& folder)
    {
        const PageView page = Next(installer, PageKind::Directory);
        ASSERT_EQ(page.kind, PageKind::Directory);
        ExpectTemplate(page, Template("ChooseDirDlg", layout()));
        ExpectTitle(page, 24);
        EXPECT_EQ(page.Text(1009), Str(11));
        EXPECT_EQ(page.Text(1001), Str(48)) << "a Start-menu page follows";
        EXPECT_EQ(page.Text(1013), Str(52));
        // The proposed folder is the expanded Program Files path followed by the product's name.
        wchar_t programFiles[MAX_PATH] = {};
        ExpandEnvironmentStringsW(L"%ProgramFiles%", programFiles, MAX_PATH);
        EXPECT_EQ(page.Text(1015), std::wstring(programFiles) + L"\\" + Name());
        EXPECT_EQ(page.Text(1036), Str(92) + L" " + SizeText(Estimate()));
        // rfind with position 0 can match only at the start, so this is a starts-with test. The
        // amount itself is left open here and compared below for drive Z:.
        EXPECT_EQ(page.Text(1037).rfind(Str(93) + L" ", 0), 0u) << "free space on drive C:";
        Picture(page, "directory");

        // The lines follow the typed path from drive to drive.
        TypeInto(page.window, 1015, L"Z:\\tmp\\elsewhere");
        // Other programs write on drive Z: meanwhile: its free space is only about right.
        const std::wstring available = ReadPage(page.window).Text(1037);
        const std::wstring label = Str(93) + L" ";
        ASSERT_EQ(available.rfind(label, 0), 0u) << Utf8Of(available);
        const std::wstring expected = SizeText(FreeOn(L"Z:\\"));
        EXPECT_EQ(available.substr(label.size()).back(), expected.back());
        // stod reads the leading number and stops at the unit. The tolerance is 0.1 of whichever
        // unit is shown.
        EXPECT_NEAR(std::stod(available.substr(label.size())), std::stod(expected), 0.1) << Utf8Of(available);
        // With a drive that does not exist the free-space line becomes empty, while the needed
        // size stays as it was.
        TypeInto(page.window, 1015, L"Q:\\nowhere");
        EXPECT_EQ(ReadPage(page.window).Text(1037), L"") << "no drive Q:";
        EXPECT_EQ(ReadPage(page.window).Text(1036), Str(92) + L" " + SizeText(Estimate()));
        // The blanks around the folder must be trimmed by the installer: the test later expects
        // InstallLocation to equal the folder without them.
        TypeInto(page.window, 1015, L"  " + folder + L" ");
        Press(page.window, 1001);
    }

    void StartMenu(InstallerProcess& installer, const std::wstring& menu)
    {
        const PageView page = Next(installer, PageKind::StartMenu);
        ASSERT_EQ(page.kind, PageKind::StartMenu);
        ExpectTemplate(page, Template("StartMenuDlg", layout()));
        ExpectTitle(page, 89);
        EXPECT_EQ(page.Text(1009), Str(88));
        EXPECT_EQ(page.Text(1001), Str(90));
        EXPECT_EQ(page.Text(1013), Str(52));
        EXPECT_EQ(page.Text(1015), menu);
        EXPECT_TRUE(page.Find(1001)->enabled);
        Picture(page, "start-menu");
        // The literal holds two backslashes in a row, so a folder name between them is empty and
        // the button must be disabled. The configured menu has a single backslash and is accepted.
        TypeInto(page.window, 1015, L"Bad\\\\Name");
        EXPECT_FALSE(ReadPage(page.window).Find(1001)->enabled);
        TypeInto(page.window, 1015, menu);
        // This must hold before the press, because Press does nothing while the button is
        // disabled.
        EXPECT_TRUE(ReadPage(page.window).Find(1001)->enabled);
        Press(page.window, 1001);
    }
};

// Installs through the pages, records the installed files and uninstalls, then installs unattended
// into a second folder and compares both sets of files by name and content.
TEST_P(EveryPage, InstallsLikeTheUnattendedRun)
{
    // Added before Build so that the built installer contains the shortcut, whose .lnk file is
    // looked for after the installation.
    project +=
        "[[shortcuts]]\ntarget = \"%InstallDir%\\\\readme.txt\"\nname = \"Read me\"\nstart_menu = true\n";
    Build();
    // A typed folder may hold anything but the path-forbidden ";".
    const std::wstring folder = Path(L"chosen ") + Widened(kAwkwardFolderName);
    const std::wstring menu = MenuTop() + L"\\Sub";
    InstallerProcess installer(InstallerCommand());
    ASSERT_TRUE(installer.Started());
    // These five share one signature and can run in a loop; the two pages below need a further
    // argument. A fatal assertion leaves only the method it stands in, so the test has to ask for
    // it after each step.
    for (auto step : {&EveryPage::Language, &EveryPage::Greeting, &EveryPage::Password, &EveryPage::Licence,
                      &EveryPage::Readme}) {
        (this->*step)(installer);
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_NO_FATAL_FAILURE(Directory(installer, folder));
    ASSERT_NO_FATAL_FAILURE(StartMenu(installer, menu));
    const PageView done = Next(installer, PageKind::MessageBox);
    ASSERT_EQ(done.kind, PageKind::MessageBox);
    EXPECT_EQ(done.Text(0xFFFF), Str(42)) << "the completion message";
    Press(done.window, IDOK);
    EXPECT_EQ(installer.WaitForExit(), 1u);

    wchar_t programs[MAX_PATH] = {};
    ExpandEnvironmentStringsW(L"%APPDATA%\\Microsoft\\Windows\\Start Menu\\Programs\\", programs, MAX_PATH);
    EXPECT_TRUE(std::filesystem::exists(std::wstring(programs) + menu + L"\\Read me.lnk"));
    EXPECT_EQ(ReadRegistry(HKEY_LOCAL_MACHINE, UninstallKey(), L"InstallLocation"), folder);
    // Read before the product is uninstalled, since the comparison below needs the contents of
    // files that are gone by then.
    const auto interactive = Tree(folder);
    UninstallQuietly();
    EXPECT_FALSE(std::filesystem::exists(folder + L"\\readme.txt"));

    const std::wstring unattendedFolder = Path(L"unattended ") + Widened(kAwkwardFolderName);
    // The password page is shown in automatic mode too.
    InstallerProcess unattended(InstallerCommand(L"/a /d:\"" + unattendedFolder + L"\""));
    const PageView password = Next(unattended, PageKind::Password);
    ASSERT_EQ(password.kind, PageKind::Password);
    TypeInto(password.window, 1019, L"Sesam \u00F6ffne dich");
    Press(password.window, 1001);
    EXPECT_EQ(unattended.WaitForExit(), 1u);
    EXPECT_EQ(unattended.NextWindow(0), nullptr) << "nothing else in automatic mode";
    // The loop below walks only the unattended files. Comparing the counts catches a file that
    // only the interactive run installed.
    EXPECT_EQ(Tree(unattendedFolder).size(), interactive.size());
    // The record names the folders each run chose; the log its own times.
    for (const auto& [file, content] : Tree(unattendedFolder)) {
        if (file.find(L"Install.LOG") != std::wstring::npos)
            continue;
        // A file that the interactive run lacked gets a text that shows up as a difference, where
        // at() alone would throw.
        std::string expected = interactive.count(file) ? interactive.at(file) : "(missing)";
        // Folder names recorded in the files differ by design, so the first run's folder is
        // exchanged for the second's before the contents are compared.
        Replace(expected, Utf8Of(folder), Utf8Of(unattendedFolder));
        EXPECT_EQ(expected, content) << Utf8Of(file);
    }
    UninstallQuietly();
    // Removes the layout's top folder as well as the Sub folder inside it.
    std::filesystem::remove_all(std::wstring(programs) + MenuTop());
}

// The values index kSuffix and kLayoutName, so a further layout needs an entry in both arrays
// first.
INSTANTIATE_TEST_SUITE_P(Layout, EveryPage, ::testing::Values(0, 1, 2));

}  // namespace
