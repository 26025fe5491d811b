// The self-removal batch: its text for uninstall folders of several depths,
// and a real run in which a stand-in uninstaller deletes itself and its
// emptied folders after it has exited.
#include "uninstall/SelfRemoval.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Paths.h"
#include "core/Win32.h"
#include "tests/unit/core/TestFolder.h"
#include "tests/unit/uninstall/RegistryProbe.h"

namespace {

// One uninstall folder below C:\P, and the lines expected for it. An empty subfolder means that
// the uninstaller lies in the installation folder itself.
struct BatchCase {
    const wchar_t* subdir;
    const wchar_t* removedFolders;  // the "rd" lines between the pause and the final "del"
};

// The last two cases expect the same lines, so a backslash at the end must not add a level.
const BatchCase kBatchCases[] = {
    {L"", L"rd \"C:\\P\"\r\n"},
    {L"Uninstall", L"rd \"C:\\P\\Uninstall\"\r\nrd \"C:\\P\"\r\n"},
    {L"Uninstall\\Sub", L"rd \"C:\\P\\Uninstall\\Sub\"\r\nrd \"C:\\P\\Uninstall\"\r\nrd \"C:\\P\"\r\n"},
    {L"Uninstall\\Sub\\", L"rd \"C:\\P\\Uninstall\\Sub\"\r\nrd \"C:\\P\\Uninstall\"\r\nrd \"C:\\P\"\r\n"},
};

// The order of the lines matters. A running program cannot be deleted, so "del" repeats until the
// file is gone, and CHOICE then serves as a pause of three seconds. A plain "rd" removes only an
// empty folder, so Sub must go before Uninstall and Uninstall before C:\P. The batch deletes
// itself last.
TEST(SelfRemovalBatchText, RemovesEveryUninstallFolderLevelDeepestFirstThenTheInstallationFolder)
{
    for (const BatchCase& c : kBatchCases) {
        const String text = SelfRemovalBatchText(String(L"C:\\P\\u.exe"), String(L"C:\\P"), String(c.subdir),
                                                 String(L"C:\\T\\delunins.bat"));
        EXPECT_EQ(Std(text),
                  std::wstring(L":Repeat\r\ndel \"C:\\P\\u.exe\"\r\nif exist \"C:\\P\\u.exe\" goto Repeat\r\n"
                               L"CHOICE /T 3 /D Y\r\n") +
                      c.removedFolders + L"del \"C:\\T\\delunins.bat\"\r\n")
            << "subfolder " << Std(String(c.subdir));
    }
}

TEST(SelfRemovalBatchText, StopsAfterFiftyLevels)
{
    // One level to start with and 59 more from the loop make 60, ten above the limit.
    std::wstring subdir = L"a";
    for (int i = 1; i < 60; ++i)
        subdir += L"\\a";
    const String text = SelfRemovalBatchText(String(L"C:\\P\\u.exe"), String(L"C:\\P"),
                                             String(subdir.c_str()), String(L"C:\\T\\delunins.bat"));
    const std::wstring lines = Std(text);
    size_t count = 0;
    // The line break in the search text limits the count to lines that begin with "rd". The first
    // of them is counted too, because the CHOICE line stands before it.
    for (size_t at = lines.find(L"\nrd "); at != std::wstring::npos; at = lines.find(L"\nrd ", at + 1))
        ++count;
    EXPECT_EQ(count, 51u);  // fifty levels and the installation folder
}

class SelfRemovalTest : public TestFolder {
protected:
    // The old values are read before they are replaced, so that TearDown can put them back even
    // when a test sets the variables again.
    void SetUp() override
    {
        TestFolder::SetUp();
        savedTemp_ = EnvironmentValue(L"TEMP");
        savedTmp_ = EnvironmentValue(L"TMP");
        temp_ = In(L"temp");
        ASSERT_TRUE(CreateDirectoryW(temp_.DataW(), nullptr));
        // The probe inherits these, so that its batch file is the test's own.
        ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", temp_.DataW()));
        // Both variables are set, because Windows looks at TMP before TEMP when it is asked for
        // the temporary folder.
        ASSERT_TRUE(SetEnvironmentVariableW(L"TEMP", temp_.DataW()));
    }

    void TearDown() override
    {
        // The variables belong to the whole test process, so they must stop naming the test's
        // folder before that folder is removed.
        SetEnvironmentVariableW(L"TEMP", savedTemp_.c_str());
        SetEnvironmentVariableW(L"TMP", savedTmp_.c_str());
        TestFolder::TearDown();
    }

    static std::wstring EnvironmentValue(const wchar_t* name)
    {
        // The buffer starts as zeros, so a variable that is not set gives an empty string.
        wchar_t value[MAX_PATH] = {};
        GetEnvironmentVariableW(name, value, MAX_PATH);
        return value;
    }

    // Copies the probe into the uninstall folder and runs it to its end.
    // workingFolder: where the uninstaller is started, as a client may choose.
    void RunUninstaller(const String& installDir, const wchar_t* subdir, const String& uninstaller,
                        const String& capture, const String& workingFolder = String())
    {
        // The probe is expected beside the running test program, so its path is made from this
        // program's own folder. A copy is run because the uninstaller deletes its own file.
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        const String probe = CombineW(DirectoryPartW(String(self)), String(L"self_removal_probe.exe"));
        ASSERT_TRUE(CopyFileW(probe.DataW(), uninstaller.DataW(), FALSE));

        // Each argument is quoted, so that blanks do not split a path and an empty subfolder still
        // counts as the second argument.
        std::wstring command = L"\"" + Std(uninstaller) + L"\" \"" + Std(installDir) + L"\" \"" + subdir +
                               L"\" \"" + Std(capture) + L"\"";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        // CreateProcessW may write into the command line, hence the writable buffer. An empty
        // workingFolder becomes null, and the probe then inherits the test's own working folder.
        ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                   workingFolder.IsEmpty() ? nullptr : workingFolder.DataW(), &startup,
                                   &process));
        WaitForSingleObject(process.hThread, INFINITE);
        WaitForSingleObject(process.hProcess, INFINITE);
        // A value other than 0 to begin with, so that the check below also fails if the exit code
        // cannot be read.
        DWORD code = 99;
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        // Success here says only that the probe has ended. The batch is still at work then, so the
        // callers wait for its results with GoneWithin.
        ASSERT_EQ(code, 0u);
    }

    // Looks ten times a second, so 30 seconds are up to 300 looks, and returns as soon as the path
    // is gone. The limits used are well above the batch's pause of three seconds.
    static bool GoneWithin(const String& path, int seconds)
    {
        for (int i = 0; i < seconds * 10; ++i) {
            if (!Exists(path))
                return true;
            Sleep(100);
        }
        return false;
    }

    String temp_;
    std::wstring savedTemp_;
    std::wstring savedTmp_;
};

// Two folder levels and nothing else in them, so the whole installation folder must disappear. The
// batch deletes itself, so its text is checked in the copy that is left under the capture path.
TEST_F(SelfRemovalTest, UninstallerAndItsEmptiedFoldersGoAfterItEnded)
{
    const String installDir = In(L"Product");
    const String uninstallDir = CombineW(installDir, String(L"Uninstall\\Sub"));
    ASSERT_TRUE(CreateDirectoryW(installDir.DataW(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(CombineW(installDir, String(L"Uninstall")).DataW(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(uninstallDir.DataW(), nullptr));
    const String uninstaller = CombineW(uninstallDir, String(L"uninstall.exe"));
    const String capture = In(L"captured.bat");

    RunUninstaller(installDir, L"Uninstall\\Sub", uninstaller, capture);

    const String batch = CombineW(temp_, String(kSelfRemovalBatchName));
    const std::string u = AsciiText(Std(uninstaller));
    const std::string dir = AsciiText(Std(installDir));
    const std::string bat = AsciiText(Std(batch));
    // The file begins with a line that sets the code page, which is not part of what
    // SelfRemovalBatchText returns; the rest has the form checked above.
    EXPECT_EQ(ReadFixture(capture), "@chcp 1252 >nul\r\n:Repeat\r\ndel \"" + u + "\"\r\nif exist \"" + u +
                                        "\" goto Repeat\r\nCHOICE /T 3 /D Y\r\nrd \"" + dir +
                                        "\\Uninstall\\Sub\"\r\nrd \"" + dir + "\\Uninstall\"\r\nrd \"" + dir +
                                        "\"\r\ndel \"" + bat + "\"\r\n");
    // The installation folder is the last one removed, so once it is gone the uninstaller must be
    // gone as well and needs no wait. The batch file goes after it and gets a wait of its own.
    EXPECT_TRUE(GoneWithin(installDir, 30)) << "installation folder left";
    EXPECT_FALSE(Exists(uninstaller));
    EXPECT_TRUE(GoneWithin(batch, 10)) << "batch file left";
}

// Percent signs, command characters and blanks in every path of the batch,
// the temporary folder's included, and an uninstaller started with its own
// folder as working folder: all of it goes.
TEST_F(SelfRemovalTest, HostileNamesAndAWorkingFolderInsideStillGo)
{
    // Replaces the folder made by SetUp, so that the batch file's own path contains the awkward
    // characters. TMP and TEMP exist as variables, so a name in percent signs would be replaced by
    // a real path if the batch did not protect it.
    temp_ = In(L"temp 5%TMP% & x");
    ASSERT_TRUE(CreateDirectoryW(temp_.DataW(), nullptr));
    ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", temp_.DataW()));
    ASSERT_TRUE(SetEnvironmentVariableW(L"TEMP", temp_.DataW()));
    const String installDir = In(L"50%off & R^D (x) !';");
    const String uninstallDir = CombineW(installDir, String(L"Un%TEMP%do"));
    ASSERT_TRUE(CreateDirectoryW(installDir.DataW(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(uninstallDir.DataW(), nullptr));
    const String uninstaller = CombineW(uninstallDir, String(L"un 100%.exe"));

    // The uninstaller starts inside the folder that is to be removed. Windows does not remove a
    // folder that a process has as its working folder, so the batch must not keep running from
    // there.
    RunUninstaller(installDir, L"Un%TEMP%do", uninstaller, In(L"captured.bat"), uninstallDir);

    const String batch = CombineW(temp_, String(kSelfRemovalBatchName));
    EXPECT_TRUE(GoneWithin(installDir, 30)) << "installation folder left";
    EXPECT_FALSE(Exists(uninstaller));
    EXPECT_TRUE(GoneWithin(batch, 10)) << "batch file left";
}

// With an empty subfolder the installation folder is the only one to remove. notes.txt keeps it
// from being empty, so "rd" fails, and the batch must still go on to delete itself.
TEST_F(SelfRemovalTest, FilesLeftByTheUserKeepTheirFolder)
{
    const String installDir = In(L"Product");
    ASSERT_TRUE(CreateDirectoryW(installDir.DataW(), nullptr));
    WriteFixture(CombineW(installDir, String(L"notes.txt")), "mine");
    const String uninstaller = CombineW(installDir, String(L"uninstall.exe"));

    RunUninstaller(installDir, L"", uninstaller, In(L"captured.bat"));

    EXPECT_TRUE(GoneWithin(uninstaller, 30)) << "uninstaller left";
    // This wait comes before the last check on purpose: the batch deletes itself after its "rd"
    // line, so by then the attempt on the folder has been made.
    EXPECT_TRUE(GoneWithin(CombineW(temp_, String(kSelfRemovalBatchName)), 10)) << "batch file left";
    EXPECT_TRUE(Exists(CombineW(installDir, String(L"notes.txt"))));
}

}  // namespace
