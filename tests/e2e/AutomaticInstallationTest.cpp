// Installers crafted from the real engine image, run under Wine in automatic
// mode: what lands on disk, what the log says, which directory wins, and the
// exit code of every path.
#include "tests/support/CraftedInstaller.h"
#include "tests/support/ProgramRun.h"

#include "format/Codes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const wchar_t kTestKeyRoot[] = L"Software\\Palisade Tests\\";

format::FileRecord File(const char* name, size_t size, uint8_t seed)
{
    format::FileRecord file;
    file.name = name;
    file.dateTime = {2024, 3, 9, 10, 30, 0};
    for (size_t i = 0; i < size; ++i)
        file.content.push_back(static_cast<uint8_t>(i * 13 + seed));
    return file;
}

std::string ReadText(const std::wstring& path)
{
    const format::Bytes bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Waits for a file that a program started without waiting is to write.
bool AppearsWithin(const std::wstring& path, DWORD ms)
{
    for (DWORD waited = 0; waited < ms; waited += 100) {
        if (Exists(path))
            return true;
        Sleep(100);
    }
    return Exists(path);
}

void WriteValue(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& data)
{
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

class AutomaticInstallation : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        name_ = FileNameForCurrentTest(L"");
        root_ = std::wstring(temp) + name_;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        contents_.script.productFlags = format::kCompressedFlag;
        contents_.script.productName = std::string(name_.begin(), name_.end());
        contents_.script.displayVersion = "2.0";
        contents_.script.languageNames = {u"English"};
        contents_.script.stringsPerLanguage = 1;
        contents_.script.localisedStrings = {u""};
        contents_.files = {File("readme.txt", 10, 1), File("data\\program.bin", 3000, 2)};
    }

    void TearDown() override
    {
        std::filesystem::remove_all(root_);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kUninstallRoot + name_).c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, (kTestKeyRoot + name_).c_str());
    }

    std::wstring Path(const wchar_t* relative) const { return root_ + L"\\" + relative; }

    // An earlier installation of the product as its Uninstall key records it.
    void RecordPreviousInstallation(const std::wstring& location)
    {
        contents_.script.productFlags |= format::kUninstallRecordFlag;
        WriteValue(HKEY_LOCAL_MACHINE, kUninstallRoot + name_, L"InstallLocation", location);
        WriteValue(HKEY_LOCAL_MACHINE, kUninstallRoot + name_, L"DisplayVersion", L"2.5");
    }

    // Runs the installer with /a and the given switches; nothing may ask or
    // complain, and the run ends with exit code 1.
    void Install(const std::wstring& switches)
    {
        const std::wstring installer = Path(L"setup.exe");
        const std::string error = CraftInstaller(WindowsPath(PALISADE_ENGINE), contents_, SmallBlocks(), installer);
        ASSERT_EQ(error, "");
        const ProgramResult run = RunProgram(L"\"" + installer + L"\" /a " + switches);
        ASSERT_TRUE(run.started);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 1u);
        for (const SeenDialog& dialog : run.dialogs)
            ADD_FAILURE() << "unexpected box: " << std::string(dialog.text.begin(), dialog.text.end());
    }

    void ExpectInstalledIn(const std::wstring& folder)
    {
        EXPECT_EQ(ReadWholeFile(folder + L"\\readme.txt"), contents_.files[0].content);
        EXPECT_EQ(ReadWholeFile(folder + L"\\data\\program.bin"), contents_.files[1].content);
    }

    std::wstring name_;
    std::wstring root_;
    format::ArchiveContents contents_;
};

TEST_F(AutomaticInstallation, FilesLandWithTheirContent)
{
    Install(L"/d:\"" + Path(L"app") + L"\"");
    ExpectInstalledIn(Path(L"app"));
}

// The command of /r runs once everything went well, and not after a failure.
TEST_F(AutomaticInstallation, LaunchOnExitRunsAfterACleanInstallation)
{
    Install(L"/d:\"" + Path(L"app") + L"\" /r:\"cmd.exe /c echo ran>`" + Path(L"launched.txt") + L"`\"");
    EXPECT_TRUE(AppearsWithin(Path(L"launched.txt"), 20000));
    EXPECT_FALSE(Exists(Path(L"app\\Install.LOG")));
}

TEST_F(AutomaticInstallation, FailedFileLeavesAFailureSummaryAndNoLaunch)
{
    std::filesystem::create_directories(Path(L"app"));
    ASSERT_TRUE(WriteWholeFile(Path(L"app\\data"), format::Bytes{'x'}));   // a file where a folder must go
    Install(L"/d:\"" + Path(L"app") + L"\" /r:\"cmd.exe /c echo ran>`" + Path(L"launched.txt") + L"`\"");
    EXPECT_EQ(ReadWholeFile(Path(L"app\\readme.txt")), contents_.files[0].content);
    const std::string log = ReadText(Path(L"app\\Install.LOG"));
    EXPECT_NE(log.find("program.bin"), std::string::npos) << log;
    EXPECT_NE(log.find("Launch on exit: cmd.exe /c echo ran>\""), std::string::npos) << log;
    EXPECT_FALSE(AppearsWithin(Path(L"launched.txt"), 5000));
}

TEST_F(AutomaticInstallation, PreviousInstallationFolderWinsOverTheCommandLine)
{
    std::filesystem::create_directories(Path(L"old"));
    RecordPreviousInstallation(Path(L"old"));
    Install(L"/d:\"" + Path(L"new") + L"\"");
    ExpectInstalledIn(Path(L"old"));
    EXPECT_FALSE(Exists(Path(L"new")));
}

TEST_F(AutomaticInstallation, MissingPreviousFolderLeavesTheCommandLineChoice)
{
    RecordPreviousInstallation(Path(L"old"));
    Install(L"/d:\"" + Path(L"new") + L"\"");
    ExpectInstalledIn(Path(L"new"));
    EXPECT_FALSE(Exists(Path(L"old")));
}

struct DowngradeCase {
    const char* version;
    const wchar_t* floor;
    std::uint64_t extraFlags;
    bool installs;
};

void PrintTo(const DowngradeCase& c, std::ostream* os)
{
    *os << c.version << " over a floor of \"" << std::string(c.floor, c.floor + wcslen(c.floor)) << "\"";
}

constexpr std::uint64_t kErrorBoxesInAutomaticMode = 1ull << 35;

class DowngradeProtection : public AutomaticInstallation,
                            public ::testing::WithParamInterface<DowngradeCase> {};

// Below the floor the run ends silently before anything is written.
TEST_P(DowngradeProtection, RefusesOnlyVersionsBelowTheFloor)
{
    std::filesystem::create_directories(Path(L"old"));
    RecordPreviousInstallation(Path(L"old"));
    WriteValue(HKEY_LOCAL_MACHINE, kUninstallRoot + name_, L"NoDowngradeBelow", GetParam().floor);
    contents_.script.displayVersion = GetParam().version;
    contents_.script.productFlags |= (1ull << 6) | GetParam().extraFlags;   // bit 6: Install.LOG always
    Install(L"");
    EXPECT_EQ(Exists(Path(L"old\\readme.txt")), GetParam().installs);
    EXPECT_EQ(Exists(Path(L"old\\Install.LOG")), GetParam().installs);
}

const DowngradeCase kDowngradeCases[] = {
    {"2.0", L"3.0", 0, false},
    {"2.9.9", L" 3.0 ", 0, false},
    {"2.0", L"3.0", kErrorBoxesInAutomaticMode, false},
    {"3.0", L"3.0", 0, true},
    {"2.0", L"   ", 0, true},
};

INSTANTIATE_TEST_SUITE_P(Table, DowngradeProtection, ::testing::ValuesIn(kDowngradeCases));

TEST_F(AutomaticInstallation, DirectoryFromTheRegistryWinsOverTheCommandLine)
{
    std::filesystem::create_directories(Path(L"chosen"));
    WriteValue(HKEY_CURRENT_USER, kTestKeyRoot + name_, L"Folder", Path(L"chosen"));
    const std::wstring field = L"HKCU\\" + (kTestKeyRoot + name_) + L"\\Folder";
    contents_.script.defaultInstallDir = std::string(field.begin(), field.end());
    Install(L"/d:\"" + Path(L"new") + L"\"");
    ExpectInstalledIn(Path(L"chosen"));
    EXPECT_FALSE(Exists(Path(L"new")));
}

TEST_F(AutomaticInstallation, EmptyRegistryDirectoryEndsTheRun)
{
    const std::wstring field = L"HKCU\\" + (kTestKeyRoot + name_) + L"\\Folder";
    contents_.script.defaultInstallDir = std::string(field.begin(), field.end());
    Install(L"/d:\"" + Path(L"new") + L"\"");
    EXPECT_FALSE(Exists(Path(L"new")));
}

TEST_F(AutomaticInstallation, CommandLineBatchesRunBeforeTheFilesAndAfterThem)
{
    Install(L"/d:\"" + Path(L"app") + L"\" /b1:\"if not exist readme.txt echo before>`" + Path(L"pre.txt") +
            L"`\" /b2:\"if exist readme.txt echo after>`" + Path(L"post.txt") + L"`\"");
    EXPECT_EQ(ReadText(Path(L"pre.txt")), "before\r\n");
    EXPECT_EQ(ReadText(Path(L"post.txt")), "after\r\n");
}

}  // namespace
