// The engine as uninstaller: copied into a product's uninstall folder and
// started with /u:"name", it removes what the record names, answers through
// its message boxes, and is gone with its folders a few seconds after it ended.
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Folders.h"
#include "core/RegistryKey.h"
#include "core/Win32.h"
#include "session/StringTable.h"
#include "uninstall/RecordWriter.h"
#include "uninstall/UninstallKeyPath.h"

namespace {

// Builds a small installed product in the temp folder, with the engine copied in as its
// uninstaller, then runs that copy with /u: and checks its message boxes, its exit code and what
// is left on disk and in the registry. The fixture makes folders and files before a test and
// clears the key and the folder after it. The registry values and the record exist only once a
// test calls Record(). One name, made distinct by the process id, serves as folder name, key name
// and /u: argument, so the three always agree.
const std::wstring kName = L"PalisadeE2EUninstall" + std::to_wstring(GetCurrentProcessId());

// Each character is cut down to one byte, so the result is exact only for ASCII text.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The ASSERT leaves only this helper when the file cannot be created; the caller goes on, with the
// failure noted.
void WriteSmallFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "x", 1, &written, nullptr);
    CloseHandle(file);
}

// Polls ten times a second and returns as soon as the path is gone: 30 seconds are at most 300
// waits of 100 ms. The check after the loop also counts a path that vanished during the last wait.
bool GoneWithin(const std::wstring& path, int seconds)
{
    for (int i = 0; i < seconds * 10 && Exists(path); ++i)
        Sleep(100);
    return !Exists(path);
}

class UninstallerRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        installDir_ = std::wstring(temp) + kName;
        uninstallDir_ = installDir_ + L"\\Uninstall";
        keyPath_ = UninstallKeyPath(String(kName.c_str())).DataW();
        // CreateDirectoryW fails on a folder that already exists, so leftovers stop the test here.
        // The parent has to come first, since only the last part of a path is created.
        ASSERT_TRUE(CreateDirectoryW(installDir_.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(uninstallDir_.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW((installDir_ + L"\\docs").c_str(), nullptr));
        WriteSmallFile(installDir_ + L"\\app.exe");
        WriteSmallFile(installDir_ + L"\\docs\\readme.txt");
        // A copy is run and not the built engine itself, because a successful run deletes its own
        // executable.
        ASSERT_TRUE(CopyFileW(WindowsPath(PALISADE_ENGINE).c_str(),
                              (uninstallDir_ + L"\\uninstall.exe").c_str(), FALSE));
    }

    void TearDown() override
    {
        // The result is ignored: after a successful uninstallation, or when Record() was not
        // called, there is no key to delete.
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, keyPath_.c_str());
        if (Exists(installDir_))
            DeleteTreeW(String(installDir_.c_str()));
    }

    // Registers the product and writes its record, both of which the uninstaller needs to find
    // what to remove. A failing ASSERT returns from here only, not from the test that called.
    void Record()
    {
        RegistryKey key;
        // RegistryCreated demands a new key; one left by an earlier run would fail here and not
        // mix its values in.
        ASSERT_EQ(key.Open(HKEY_LOCAL_MACHINE, keyPath_.c_str()), RegistryCreated);
        ASSERT_TRUE(key.WriteStringW(L"DisplayName", L"E2E Product", RegistryWideData));
        ASSERT_TRUE(key.WriteStringW(L"InstallLocation", installDir_.c_str(), RegistryWideData));
        ASSERT_TRUE(key.WriteStringW(L"UninstallSubdir", L"Uninstall", RegistryWideData));
        ASSERT_TRUE(key.WriteDword(L"ProductFlags2", 1u << 18));

        // The texts travel in "[Strings]", as the installation's language wrote them.
        RestoreStringEntry(53, "Remove E2E Product\r\nand all of its parts?");
        // Entries 53 and 55 are text and caption of the confirmation, 34 and 15 those of the
        // closing message. They are set before WriteUninstallRecord, which is not handed them as
        // an argument.
        RestoreStringEntry(55, "E2E Uninstall");
        RestoreStringEntry(34, "E2E Product was removed.");
        RestoreStringEntry(15, "Finished");
        UninstallData data;
        // The list is one text with an entry per line, so each entry brings its own line end.
        data.fileList.Append((Narrow(installDir_) + "\\app.exe\r\n").c_str());
        data.fileList.Append((Narrow(installDir_) + "\\docs\\readme.txt\r\n").c_str());
        // The leading "~" tells the folder's line from the lines of files.
        data.fileList.Append(("~" + Narrow(installDir_) + "\\docs\r\n").c_str());
        ASSERT_TRUE(WriteUninstallRecord(data, String(uninstallDir_.c_str())));
    }

    std::wstring installDir_;
    std::wstring uninstallDir_;
    std::wstring keyPath_;
};

TEST_F(UninstallerRun, RemovesTheProductAndItself)
{
    Record();

    // The callback answers every box with Yes, the closing message as well as the question.
    ProgramResult run = RunProgram(L"\"" + uninstallDir_ + L"\\uninstall.exe\" /u:\"" + kName + L"\"",
                                   [](const SeenDialog&) { return IDYES; });

    ASSERT_TRUE(run.started);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    // Fatal, because the lines below index both dialogs.
    ASSERT_EQ(run.dialogs.size(), 2u);
    EXPECT_EQ(run.dialogs[0].caption, L"E2E Uninstall");
    EXPECT_EQ(run.dialogs[0].text, L"Remove E2E Product\r\nand all of its parts?");
    EXPECT_EQ(run.dialogs[1].caption, L"Finished");
    EXPECT_EQ(run.dialogs[1].text, L"E2E Product was removed.");
    EXPECT_FALSE(Exists(installDir_ + L"\\app.exe"));
    EXPECT_FALSE(Exists(installDir_ + L"\\docs"));
    HKEY key = nullptr;
    // The open is expected to fail, so there is no handle to close.
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath_.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    // A running executable cannot be deleted, so its folder may outlast the process; hence the
    // wait and not a single check.
    EXPECT_TRUE(GoneWithin(installDir_, 30)) << "the uninstaller and its folders stay";
}

TEST_F(UninstallerRun, NoAtTheConfirmationKeepsEverythingAndExitsWithOne)
{
    Record();

    ProgramResult run = RunProgram(L"\"" + uninstallDir_ + L"\\uninstall.exe\" /u:\"" + kName + L"\"",
                                   [](const SeenDialog&) { return IDNO; });

    ASSERT_TRUE(run.started);
    // Declining ends with 1, while a finished run ends with 0 even when a file stayed behind.
    EXPECT_EQ(run.exitCode, 1u);
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_TRUE(Exists(installDir_ + L"\\app.exe"));
    EXPECT_TRUE(Exists(uninstallDir_ + L"\\uninstall.exe"));
}

TEST_F(UninstallerRun, FileThatStaysIsReportedAndKeepsTheRecord)
{
    Record();
    // Record() has already written a record without these three entries. They are set now and the
    // record is written again below, this time with app.exe as the only file in its list.
    RestoreStringEntry(58, "Not deleted:");
    RestoreStringEntry(10, "Some parts stayed:\r\n%s");
    RestoreStringEntry(20, "E2E Problems");
    UninstallData data;
    data.fileList.Append((Narrow(installDir_) + "\\app.exe\r\n").c_str());
    ASSERT_TRUE(WriteUninstallRecord(data, String(uninstallDir_.c_str())));
    // Share mode 0 refuses every other open of the file, also one for deletion, so the uninstaller
    // cannot remove app.exe while this handle lives. It must therefore stay open until RunProgram
    // has returned.
    HANDLE held = CreateFileW((installDir_ + L"\\app.exe").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    ProgramResult run = RunProgram(L"\"" + uninstallDir_ + L"\\uninstall.exe\" /u:\"" + kName + L"\"",
                                   [](const SeenDialog&) { return IDYES; });
    CloseHandle(held);

    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_EQ(run.dialogs.size(), 2u);
    EXPECT_EQ(run.dialogs[1].caption, L"E2E Problems");
    // Entry 58, a space, the path and a line end take the place of "%s" in entry 10.
    EXPECT_EQ(run.dialogs[1].text, L"Some parts stayed:\r\nNot deleted: " + installDir_ + L"\\app.exe\r\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath_.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // Self-removal would come after the process has ended, so a check made at once would pass even
    // if it were under way.
    Sleep(3000);
    EXPECT_TRUE(Exists(uninstallDir_ + L"\\uninstall.exe")) << "no self-removal after a failure";
}

TEST_F(UninstallerRun, UnknownProductIsReported)
{
    // Record() is not called, so no key exists under this name although the uninstaller's file is
    // in place.
    ProgramResult run = RunProgram(L"\"" + uninstallDir_ + L"\\uninstall.exe\" /u:\"" + kName + L"\"");

    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].caption, L"Error");
    EXPECT_EQ(run.dialogs[0].text, L"No product named '" + kName + L"' is installed.");
    EXPECT_TRUE(Exists(uninstallDir_ + L"\\uninstall.exe"));
}

}  // namespace
