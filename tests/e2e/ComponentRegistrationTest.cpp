// Components installed by builder-made installers under Wine and removed
// again through the QuietUninstallString: a font, a Windows Installer
// package, a driver INF file, COM servers, a type library and the
// uninstaller's icon, each read back through the system's own interfaces;
// and registrations that fail, which stop the /r launch.
#include "tests/e2e/ProductInstallation.h"
#include "tests/support/ComponentFixtures.h"
#include "tests/support/CraftedInstaller.h"
#include "tests/support/RegistryValue.h"
#include "tests/unit/uninstall/InstallationLogText.h"

#include <gtest/gtest.h>
#include <msi.h>
#include <oleauto.h>
#include <shlobj.h>

#include <filesystem>
#include <string>

namespace {

constexpr wchar_t kHostile[] = L"\u0132ssel Caf\u00e9 \u6771\u4eac & % ^ ( ) ! ' ;";
constexpr wchar_t kPackageCode[] = L"{A3C5E7F9-1B2D-4F60-8A9B-0C1D2E3F4A5B}";
constexpr wchar_t kPackageKey[] = L"Software\\Palisade Test Package";
constexpr wchar_t kFontsKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr wchar_t kFontName[] = L"PalTst Sans (TrueType)";
constexpr wchar_t kSharedDlls[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
constexpr wchar_t kTestClassKey[] = L"CLSID\\" PALISADE_TEST_CLSID;

// The form in which Install.LOG names a path.
std::string Ansi(const std::wstring& wide)
{
    std::string text(wide.size() * 2, '\0');
    text.resize(WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), text.data(),
                                    static_cast<int>(text.size()), "?", nullptr));
    return text;
}

std::wstring Folder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, 0, path);
    return path;
}

// Install.LOG from "*** FAILURE SUMMARY ***" on; empty without one.
std::string FailureSummaryOf(const std::string& log)
{
    const size_t start = log.find("*** FAILURE SUMMARY ***\r\n");
    return start == std::string::npos ? std::string() : log.substr(start);
}

// Whether the test COM server's class key exists at all.
bool ClassKeyExists()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kTestClassKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

class ComponentRegistration : public ProductInstallation {
protected:
    void SetUp() override
    {
        ProductInstallation::SetUp();
        project_ = "[[files]]\nsource = \"dist/readme.txt\"\n";
        std::filesystem::create_directories(Path(L"project\\dist"));
        ASSERT_TRUE(WriteWholeFile(Path(L"project\\dist\\readme.txt"), format::Bytes{'r', '\r', '\n'}));
        // Windows has this key; a fresh Wine prefix does not.
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSharedDlls, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
        RegCloseKey(key);
    }

    void TearDown() override
    {
        for (const std::wstring& file : systemFiles_) {
            DeleteFileW(file.c_str());
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kSharedDlls, file.c_str());
        }
        for (const std::wstring& suffix : otherProducts_)
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, (UninstallKey() + suffix).c_str());
        UnRegisterTypeLib(kTestTypeLibrary, 1, 0, 0, SYS_WIN32);
        RegDeleteTreeW(HKEY_CLASSES_ROOT, kTestClassKey);
        ProductInstallation::TearDown();
    }

    // One [[files]] entry for a fixture copied into the project under a name.
    void AddFile(const wchar_t* fixture, const std::wstring& name, const std::string& options)
    {
        std::filesystem::create_directories(Path(L"project\\parts"));
        ASSERT_TRUE(CopyFileW(ComponentFixture(fixture).c_str(),
                              Path((L"project\\parts\\" + name).c_str()).c_str(), FALSE));
        project_ += "\n[[files]]\nsource = \"parts/" + Utf8(name) + "\"\n" + options;
    }

    // A COM server or type library goes to the system folder.
    std::wstring InSystemFolder(const std::wstring& name)
    {
        systemFiles_.push_back(Folder(CSIDL_SYSTEM) + L"\\" + name);
        return systemFiles_.back();
    }

    // The project as the product named after the test and the suffix.
    void Build(const std::wstring& suffix)
    {
        BuildProject("[product]\nname = \"" + Utf8(name_ + suffix) +
                     "\"\nversion = \"1.0\"\npublisher = \"Palisade Tests\"\n\n" + project_);
    }

    // Installs the product of that suffix (none: the test's own) into its
    // own folder.
    void Install(const std::wstring& switches, const std::wstring& suffix = L"")
    {
        if (!suffix.empty())
            otherProducts_.push_back(suffix);
        Build(suffix);
        const ProgramResult run =
            RunProgram(L"\"" + Path(L"setup.exe") + L"\" /a /d:\"" + App(suffix) + L"\" " + switches);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 1u);
    }

    // Runs the QuietUninstallString of the product of that suffix.
    void Uninstall(const std::wstring& suffix = L"")
    {
        const std::wstring quiet =
            ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallKey() + suffix, L"QuietUninstallString").Text();
        ASSERT_FALSE(quiet.empty());
        const ProgramResult run = RunProgram(quiet);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 0u);
    }

    std::wstring App(const std::wstring& suffix = L"") const { return Path(L"app ") + kHostile + suffix; }
    std::string InstallLog() const { return ReadText(App() + L"\\Uninstall\\Install.LOG"); }

    std::string project_;
    std::vector<std::wstring> systemFiles_;
    std::vector<std::wstring> otherProducts_;
};

TEST_F(ComponentRegistration, FontPackageDriverAndIconAreInstalledAndRemoved)
{
    const std::wstring fontFile =
        std::wstring(L"PalTstSans-") + std::to_wstring(GetCurrentProcessId()) + L".ttf";
    AddFile(L"PalTstSans.ttf", fontFile, "kind = \"font\"\nfont_name = \"" + Utf8(kFontName) + "\"\n");
    // The paths the system's installers see hold the hostile characters
    // through the installation folder.
    AddFile(L"package.msi", L"package.msi", "kind = \"msi\"\nmsi_ui_level = 2\nmsi_uninstall = true\n");
    AddFile(L"probe.inf", L"probe.inf", "kind = \"driver\"\n");
    project_ += "\n[install]\nlog = \"always\"\n";
    const format::Bytes icon = TestIconFile({16, 32});
    ASSERT_TRUE(WriteWholeFile(Path(L"project\\uninstall.ico"), icon));
    project_ += "\n[uninstall]\nicon = \"uninstall.ico\"\n";
    const std::wstring fontPath = Folder(CSIDL_FONTS) + L"\\" + fontFile;
    systemFiles_.push_back(fontPath);
    Install(L"");

    // The font: its value under the Fonts key, the family visible.
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, kFontsKey, kFontName).Text(), fontFile);
    ASSERT_TRUE(Exists(fontPath));
    EXPECT_GT(AddFontResourceW(fontFile.c_str()), 0);
    EXPECT_TRUE(FontFamilyVisible(kTestFontFamily));
    RemoveFontResourceW(fontFile.c_str());
    // The package: its file, its value, its state.
    EXPECT_EQ(MsiQueryProductStateW(kPackageCode), INSTALLSTATE_DEFAULT) << InstallLog();
    const std::wstring packageFile = Folder(CSIDL_PROGRAM_FILES) + L"\\Palisade Test Package\\note.txt";
    EXPECT_TRUE(Exists(packageFile));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, kPackageKey, L"Installed").Text(), L"yes");
    // The driver: in the INF store, named in the record.
    const std::string record = ReadText(App() + L"\\Uninstall\\Uninstall.DAT");
    const size_t inf = record.find("[INF]\r\n");
    ASSERT_NE(inf, std::string::npos) << record;
    const std::string storedInf = record.substr(inf + 7, record.find("\r\n", inf + 7) - inf - 7);
    EXPECT_TRUE(Exists(Widen(storedInf))) << storedInf;
    EXPECT_NE(record.find("[MSI]\r\n\""), std::string::npos) << record;
    // The uninstaller's icon is the product's.
    const std::vector<format::Bytes> images = ProgramIconImages(App() + L"\\Uninstall\\uninstall.exe");
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0], format::Bytes(icon.begin() + 6 + 2 * 16, icon.begin() + 6 + 2 * 16 + 40 + 16 * 16));
    EXPECT_EQ(images[1], format::Bytes(icon.end() - (40 + 32 * 32), icon.end()));

    Uninstall();
    // Every recorded step was undone without an error (the record is gone);
    // the uninstaller's removal of itself is the self-removal tests' part.
    EXPECT_FALSE(Exists(App() + L"\\Uninstall\\Uninstall.DAT"));
    EXPECT_FALSE(Exists(App() + L"\\package.msi"));
    EXPECT_FALSE(Exists(App() + L"\\probe.inf"));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, kFontsKey, kFontName).type, static_cast<DWORD>(REG_NONE));
    EXPECT_FALSE(Exists(fontPath));
    EXPECT_EQ(AddFontResourceW(fontFile.c_str()), 0);
    EXPECT_FALSE(FontFamilyVisible(kTestFontFamily));
    EXPECT_EQ(MsiQueryProductStateW(kPackageCode), INSTALLSTATE_UNKNOWN);
    EXPECT_FALSE(Exists(packageFile));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, kPackageKey, L"Installed").type,
              static_cast<DWORD>(REG_NONE));
    EXPECT_FALSE(Exists(Widen(storedInf)));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallKey(), L"DisplayName").type,
              static_cast<DWORD>(REG_NONE));
}

// Two other products hold the COM server and the type library already; ours
// takes a third reference and registers both again after the files. Its
// uninstaller gives its reference back and leaves both registered; the
// uninstaller of the last product unregisters them and deletes the files.
TEST_F(ComponentRegistration,
       ComServerAndTypeLibraryAreRegisteredAfterTheFilesAndUnregisteredWithTheLastReference)
{
    const std::wstring server = L"server-" + std::to_wstring(GetCurrentProcessId()) + L".dll";
    const std::wstring library = L"probe-" + std::to_wstring(GetCurrentProcessId()) + L".tlb";
    AddFile(L"test-com-server.dll", server, "kind = \"com\"\n");
    AddFile(L"probe.tlb", library, "kind = \"typelib\"\n");
    const std::wstring serverPath = InSystemFolder(server);
    const std::wstring libraryPath = InSystemFolder(library);
    project_ += "\n[install]\nlog = \"always\"\n";
    auto count = [](const std::wstring& path) {
        return ReadStoredValue(HKEY_LOCAL_MACHINE, kSharedDlls, path.c_str());
    };
    Install(L"", L" First");
    Install(L"", L" Second");
    ASSERT_EQ(count(serverPath).Dword(), 2);
    ASSERT_EQ(count(libraryPath).Dword(), 2);

    Install(L"");
    EXPECT_EQ(count(serverPath).Dword(), 3);
    EXPECT_EQ(count(libraryPath).Dword(), 3);
    EXPECT_TRUE(TestClassRegistered());
    EXPECT_EQ(RegisteredTypeLibraryPath(), libraryPath);
    const std::string log = InstallLog();
    EXPECT_TRUE(HasInOrder(log, {"Registering COM File \"" + Ansi(serverPath) + "\"...OK\r\n",
                                 "Registering Type Library \"" + Ansi(libraryPath) + "\"...OK\r\n"}))
        << log;
    EXPECT_EQ(FailureSummaryOf(log), "");

    Uninstall();
    EXPECT_FALSE(Exists(App() + L"\\Uninstall\\Uninstall.DAT")) << "every step undone";
    EXPECT_EQ(count(serverPath).Dword(), 2);
    EXPECT_EQ(count(libraryPath).Dword(), 2);
    EXPECT_TRUE(Exists(serverPath));
    EXPECT_TRUE(Exists(libraryPath));
    EXPECT_TRUE(TestClassRegistered());
    EXPECT_EQ(RegisteredTypeLibraryPath(), libraryPath);

    Uninstall(L" Second");
    EXPECT_EQ(count(serverPath).Dword(), 1);
    EXPECT_TRUE(TestClassRegistered());
    Uninstall(L" First");
    EXPECT_EQ(count(serverPath).type, static_cast<DWORD>(REG_NONE));
    EXPECT_EQ(count(libraryPath).type, static_cast<DWORD>(REG_NONE));
    EXPECT_FALSE(ClassKeyExists());
    EXPECT_EQ(RegisteredTypeLibraryPath(), L"");
    EXPECT_FALSE(Exists(serverPath));
    EXPECT_FALSE(Exists(libraryPath));
}

// A library without DllRegisterServer and a damaged package: both logged
// with their texts, both in the failure summary, and no /r launch.
TEST_F(ComponentRegistration, FailedRegistrationsReachTheSummaryAndStopTheLaunch)
{
    const std::wstring plain = L"plain-" + std::to_wstring(GetCurrentProcessId()) + L".dll";
    AddFile(L"test-plain-library.dll", plain, "kind = \"com\"\n");
    std::filesystem::create_directories(Path(L"project\\parts"));
    ASSERT_TRUE(WriteWholeFile(Path(L"project\\parts\\damaged.msi"), format::Bytes(4096, 0x5A)));
    project_ += "\n[[files]]\nsource = \"parts/damaged.msi\"\nkind = \"msi\"\nmsi_ui_level = 2\n";
    const std::wstring plainPath = InSystemFolder(plain);
    Install(L"/r:\"cmd.exe /c echo ran>`" + Path(L"launched.txt") + L"`\"");

    const std::string log = InstallLog();
    const std::string summary = FailureSummaryOf(log);
    const std::string com = "Registering COM File \"" + Ansi(plainPath) + "\"...FAILED, code 4\r\n";
    const std::string package = "Installing MSI package \"" + Ansi(App()) + "\\damaged.msi\"...FAILED code ";
    EXPECT_NE(summary.find(package), std::string::npos) << log;
    EXPECT_NE(summary.find(com), std::string::npos) << log;
    EXPECT_NE(log.find(com), log.rfind(com)) << "logged and summarised";
    EXPECT_FALSE(AppearsWithin(Path(L"launched.txt"), 5000));
}

}  // namespace
