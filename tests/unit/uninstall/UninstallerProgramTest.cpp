// The uninstaller program in the uninstall data folder: the image written
// with the script's date, the copy of the running program, and the copy
// that waits for the next start when the path is locked.
#include "uninstall/UninstallDataFolder.h"
#include "uninstall/UninstallerProgram.h"

#include <gtest/gtest.h>

#include "core/Paths.h"
#include "core/ProgramPath.h"
#include "session/ClosingMessage.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "tests/support/PendingList.h"
#include "tests/unit/core/TestFolder.h"
#include "tests/unit/uninstall/HeldFile.h"
#include "tests/unit/uninstall/InstallationLogText.h"

namespace {

// The log is compared as narrow text, so wide paths are converted before they are put into an
// expected message.
std::string Narrow(const String& wide)
{
    String narrow;
    String::WideToMulti(wide.DataW(), wide.LengthW(), narrow);
    return StdNarrow(narrow);
}

class UninstallerProgramTest : public TestFolder {
protected:
    // The installation settings and the failure summary outlive a single test, so both are reset
    // before and after each one; a leftover RestartNeeded flag or failure would otherwise decide
    // the assertions.
    void SetUp() override
    {
        TestFolder::SetUp();
        Installation() = InstallSettings();
        ClearFailureSummary();
    }
    void TearDown() override
    {
        Installation() = InstallSettings();
        ClearFailureSummary();
        TestFolder::TearDown();
    }
};

TEST_F(UninstallerProgramTest, ImageIsWrittenWithTheUninstallerDate)
{
    // The fields run from year to second: this is 4 March 2021, 05:06:07, as the assertions below
    // read it back.
    Installation().script.uninstallerDate = format::DateFields{2021, 3, 4, 5, 6, 7};
    UninstallerImage image;
    // With this flag false the stripped bytes are the content to write; the tests that pass a
    // default image expect a copy of the running program instead.
    image.wholeOwnFile = false;
    image.strippedBytes = format::Bytes{'M', 'Z', 0, 1, 2};
    const String path = In(L"unins000.exe");
    WriteUninstallerProgram(path, image);

    // The explicit length of 5 keeps the zero byte in the expected text, which would otherwise end
    // after "MZ".
    EXPECT_EQ(ReadFixture(path), std::string("MZ\0\1\2", 5));
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExW(path.DataW(), GetFileExInfoStandard, &data));
    SYSTEMTIME written;
    // FileTimeToSystemTime yields UTC, and no local conversion follows, so the script's date is
    // expected to be stored as UTC.
    FileTimeToSystemTime(&data.ftLastWriteTime, &written);
    EXPECT_EQ(written.wYear, 2021);
    EXPECT_EQ(written.wMonth, 3);
    EXPECT_EQ(written.wDay, 4);
    EXPECT_EQ(written.wHour, 5);
    EXPECT_EQ(written.wMinute, 6);
    EXPECT_EQ(written.wSecond, 7);
    EXPECT_FALSE(HasFailures());
}

TEST_F(UninstallerProgramTest, WithoutImageTheRunningProgramIsCopied)
{
    const String path = In(L"unins000.exe");
    // An older file at the path that nobody holds is simply overwritten: no failure is noted and
    // no restart is asked for.
    WriteFixture(path, "older uninstaller");
    WriteUninstallerProgram(path, UninstallerImage());
    EXPECT_EQ(ReadFixture(path), ReadFixture(ProgramPath()));
    EXPECT_FALSE(HasFailures());
    EXPECT_EQ(Installation().script.productFlags & format::product_flag::RestartNeeded, 0u);
}

// The copy cannot replace a program that is running: a copy beside it is
// moved onto it at the next start.
class LockedUninstallerTest : public UninstallerProgramTest {
protected:
    void TearDown() override
    {
        // Pending moves can name the folder in its short or its long form, as the source and
        // target checked below do, so both spellings are cleared while the folder still exists.
        pending::RemovePairsIn(Std(ShortPathNameW(Folder())));
        pending::RemovePairsIn(Std(Folder()));
        UninstallerProgramTest::TearDown();
    }

    // Spans SetUp, the test and TearDown, so the pending list stays locked until its test pairs
    // are gone.
    pending::ListLock lock;
};

// Whether the list moves some file onto path at the next start.
bool ReplacedAtRestart(const String& path)
{
    const std::vector<std::wstring> entries = pending::Read();
    for (size_t i = 0; i + 1 < entries.size(); i += 2)
        if (entries[i + 1] == L"!\\??\\" + Std(path))
            return true;
    return false;
}

TEST_F(LockedUninstallerTest, LockedPathTakesTheImageAtTheNextStart)
{
    const String path = In(L"unins000.exe");
    WriteFixture(path, "running uninstaller");
    UninstallerImage image;
    image.wholeOwnFile = false;
    image.strippedBytes = format::Bytes{'M', 'Z'};
    {
        // The inner scope releases the file before it is read back, so the assertions see what the
        // write left behind.
        HeldFile running(path);
        ASSERT_TRUE(running.IsHeld());
        WriteUninstallerProgram(path, image);
    }
    EXPECT_EQ(ReadFixture(path), "running uninstaller");
    EXPECT_TRUE(ReplacedAtRestart(path));
}

TEST_F(LockedUninstallerTest, LockedPathIsReplacedAtTheNextStart)
{
    // Created before the write so that the message about the replacement is captured.
    InstallationLogText log(Folder());
    const String path = In(L"unins000.exe");
    WriteFixture(path, "running uninstaller");
    std::string text;
    {
        HeldFile running(path);
        ASSERT_TRUE(running.IsHeld());
        WriteUninstallerProgram(path, UninstallerImage());
    }
    // A postponed replacement counts as a success that needs a restart, not as a failure.
    EXPECT_NE(Installation().script.productFlags & format::product_flag::RestartNeeded, 0u);
    EXPECT_FALSE(HasFailures()) << StdNarrow(FailureSummary());
    text = log.Text();

    // The temporary name is not known in advance, so the fixed text before it is located first and
    // the name is taken up to the closing quote.
    const std::string head =
        "\"" + Narrow(path) + "\" was successfully registered for replacement.\r\nTemporary file is \"";
    const size_t start = text.find(head);
    ASSERT_NE(start, std::string::npos) << text;
    const size_t nameStart = start + head.size();
    const size_t nameEnd = text.find('"', nameStart);
    const std::string temporary = text.substr(nameStart, nameEnd - nameStart);
    // 31 is the length of the expected ending: the quote, a line break, 24 characters of text and
    // two more line breaks.
    EXPECT_EQ(text.substr(nameEnd, 31), "\"\r\nReboot will be required.\r\n\r\n");
    const String temporaryW = WidePath(String(temporary.c_str()));
    // The copy has to lie beside its target, because a move at restart cannot cross volumes.
    EXPECT_EQ(Std(DirectoryPartW(temporaryW)), Std(Folder()));
    EXPECT_EQ(ReadFixture(temporaryW), ReadFixture(ProgramPath()));
    EXPECT_EQ(ReadFixture(path), "running uninstaller");

    const std::vector<std::wstring> entries = pending::Read();
    // The source is recorded by its short path, while the target keeps the long one.
    const std::wstring source = L"\\??\\" + Std(ShortPathNameW(temporaryW));
    bool scheduled = false;
    for (size_t i = 0; i + 1 < entries.size(); i += 2)
        scheduled = scheduled || (entries[i] == source && entries[i + 1] == L"!\\??\\" + Std(path));
    EXPECT_TRUE(scheduled) << "no pending move of the temporary copy";
    ::DeleteFileW(temporaryW.DataW());
}

TEST_F(UninstallerProgramTest, DataFolderIsCreatedWithItsParents)
{
    // Three levels are missing under the test folder, so the call has to create the parents as
    // well.
    EXPECT_TRUE(CreateUninstallDataFolder(In(L"product\\uninstall\\data")));
    EXPECT_TRUE(Exists(In(L"product\\uninstall\\data")));
}

TEST_F(UninstallerProgramTest, DataFolderThatCannotBeMadeIsLogged)
{
    InstallationLogText log(Folder());
    // A plain file takes the parent's name, so no folder can be created below it.
    WriteFixture(In(L"file"), "a file where the folder should go");
    const String folder = In(L"file\\uninstall");
    EXPECT_FALSE(CreateUninstallDataFolder(folder));
    // A following line shows that the failure message ends with its own line break and does not
    // run into the next entry.
    LogLine("next");
    EXPECT_TRUE(HasInOrder(
        log.Text(), {"Failed to create uninstall data folder \"" + Narrow(folder) + "\": ", "\r\nnext\r\n"}));
}

}  // namespace
