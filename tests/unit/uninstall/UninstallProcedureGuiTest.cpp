// The whole uninstallation over a product laid out in real files and
// registry: an Uninstall key and an "Uninstall.DAT" written by the record's
// own writer, then removed by the procedure.
#include "uninstall/UninstallProcedure.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Win32.h"

#include <shlobj.h>
#include "core/RegistryKey.h"
#include "session/InstallSettings.h"
#include "session/StringTable.h"
#include "tests/unit/core/TestFolder.h"
#include "tests/unit/uninstall/HeldFile.h"
#include "tests/unit/uninstall/RegistryProbe.h"
#include "uninstall/RecordOpening.h"
#include "uninstall/RecordWriter.h"
#include "uninstall/UninstallKeyPath.h"
#include "uninstall/UninstallKeyWriter.h"

namespace {

// The names below are built from this one, so it has to stay first: globals of one source file are
// initialised in the order of their definition. The process id keeps simultaneous runs apart.
const std::wstring kSuffix = std::to_wstring(GetCurrentProcessId());
const std::wstring kName = L"PalisadeUninstallTest" + kSuffix;
const std::wstring kVendor = L"PalisadeUninstallVendor" + kSuffix;

// Returns the use count recorded for a file, whose full path is the value's name. -1 stands for no
// entry and so differs from a count of 0.
int SharedCount(const std::wstring& path)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
                     path.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return -1;
    return static_cast<int>(value);
}

// Converts with code page 65001, UTF-8, and puts the marker "|" in front that tells readers of the
// text how it is encoded.
std::string Utf8Marked(const std::wstring& text)
{
    String narrow;
    String::WideToMulti(text.c_str(), static_cast<int>(text.size()), narrow, 65001);
    return "|" + std::string(narrow.Data(), static_cast<size_t>(narrow.Length()));
}

// Lays out a small product, records it with the installer's own writers and lets the procedure
// remove it. SetUp creates only the folders and files; a test calls Install to add the registry
// entries and the record, then RunUninstall, and checks what is left. Install goes through the
// shared Installation() settings, which TearDown resets.
class UninstallProcedureTest : public TestFolder {
protected:
    void SetUp() override
    {
        TestFolder::SetUp();
        RestoreStringEntry(58, "Unable to delete:");
        installDir_ = Std(In(L"Product"));
        uninstallDir_ = installDir_ + L"\\Uninstall";
        keyPath_ = Std(UninstallKeyPath(String(kName.c_str())));
        // Parents come before their children, because CreateDirectoryW creates just the last
        // folder of a path.
        for (const std::wstring& folder :
             {installDir_, uninstallDir_, installDir_ + L"\\data", installDir_ + L"\\data\\deep"})
            ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        WriteFixture(File(L"app.exe"), "program");
        WriteFixture(File(L"data\\deep\\a.txt"), "a");
        WriteFixture(File(L"data\\b.txt"), "b");
        WriteFixture(File(L"shared.dll"), "shared");
        WriteFixture(File(L"Uninstall\\Install.LOG"), "log");
    }

    void TearDown() override
    {
        Installation() = InstallSettings();
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, keyPath_.c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (L"Software\\" + kVendor).c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\" + kVendor).c_str());
        // Only the value of this test's file is deleted, since the SharedDLLs key belongs to all
        // programs.
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
                           Std(File(L"shared.dll")).c_str());
        TestFolder::TearDown();
    }

    String File(const wchar_t* relative) const { return String((installDir_ + L"\\" + relative).c_str()); }

    // What an installation of the product leaves behind: the Uninstall key
    // as the installation's own writer leaves it, its product key named in
    // UTF-8 so that the marker convention is on the way.
    void Install(int sharedCount)
    {
        InstallSettings& settings = Installation();
        settings.productName.Assign("Uninstall Test");
        settings.script.productRegistry = Utf8Marked(kVendor + L"\\Soci\u00e9t\u00e9 \u6771\u4eac");
        settings.script.uninstallSubdir = "Uninstall";
        // The file this batch leaves behind is the tests' evidence that it ran.
        settings.script.uninstallBatch1 = "echo ran>\"" + AsciiText(installDir_) + "\\batch1.txt\"";
        UninstallKeyRecord record;
        record.uninstallName = String(kName.c_str());
        record.installDir = String(installDir_.c_str());
        record.uninstallDir = String(uninstallDir_.c_str());
        record.sharedFiles.AddCopy(NarrowPath(File(L"shared.dll")));
        // Also deletes values that are empty in the record, such as ProductStartMenu here. A test
        // that wants such a value has to add it after Install.
        WriteUninstallKey(record);
        const DWORD count = static_cast<DWORD>(sharedCount);
        // The count decides what happens to shared.dll: with 1 the product is the last user and
        // the file goes, with more it stays.
        ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE,
                                  L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
                                  Std(File(L"shared.dll")).c_str(), REG_DWORD, &count, sizeof count),
                  ERROR_SUCCESS);
        const DWORD one = 1;
        ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE,
                                  (L"Software\\" + kVendor + L"\\Soci\u00e9t\u00e9 \u6771\u4eac").c_str(),
                                  L"Size", REG_DWORD, &one, sizeof one),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, (L"Software\\" + kVendor + L"\\Cpls").c_str(), L"Panel",
                                  REG_DWORD, &one, sizeof one),
                  ERROR_SUCCESS);

        // In the file list a plain line is a file, "~" leads a folder and "!" a registry value.
        // Only data\deep is listed as a folder, yet data itself is expected to go too once it is
        // empty.
        UninstallData data;
        for (const wchar_t* file : {L"app.exe", L"data\\deep\\a.txt", L"data\\b.txt"})
            data.fileList.Append((AsciiText(Std(File(file))) + "\r\n").c_str());
        data.fileList.Append(("~" + AsciiText(installDir_) + "\\data\\deep\r\n").c_str());
        data.fileList.Append(("!\\HKCU\\Software\\" + AsciiText(kVendor) + "\\Cpls\\Panel\r\n").c_str());
        data.registry2Text = String(("\\HKCU\\Software\\" + AsciiText(kVendor) + "\\Cpls\r\n").c_str());
        FileDeletion deletion;
        // A pattern instead of a listed path: left.tmp, created below, is not in the file list and
        // can be found only through it.
        deletion.path = String("*.tmp");
        deletion.flags = 0x8;
        data.conditionalDeletions.AddCopy(deletion);
        WriteFixture(File(L"left.tmp"), "tmp");
        ASSERT_TRUE(WriteUninstallRecord(data, String(uninstallDir_.c_str())));
    }

    // Runs the procedure without dialogs and returns whether the product was removed completely.
    // The recorded sub folder is checked on every run, so the product must be filled in even when
    // the removal is incomplete.
    bool RunUninstall()
    {
        UninstallRequest request;
        request.uninstallName = String(kName.c_str());
        request.silent = true;
        RecordedProduct product;
        const bool removed = Uninstall(request, product);
        EXPECT_EQ(Std(product.uninstallSubdir), L"Uninstall");
        return removed;
    }

    std::wstring installDir_;
    std::wstring uninstallDir_;
    std::wstring keyPath_;
};

TEST_F(UninstallProcedureTest, RemovesEverythingTheRecordNames)
{
    Install(1);

    ASSERT_TRUE(RunUninstall());

    for (const wchar_t* gone : {L"app.exe", L"data\\deep\\a.txt", L"data\\b.txt", L"data", L"shared.dll",
                                L"left.tmp", L"Uninstall\\Install.LOG", L"Uninstall\\Uninstall.DAT"})
        EXPECT_FALSE(Exists(File(gone))) << Std(File(gone));
    // Nothing in the record names this file, so it survives and keeps the installation folder in
    // place.
    EXPECT_TRUE(Exists(File(L"batch1.txt"))) << "UninstallBatch1 ran";
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, keyPath_));
    // The product's key lay one level below the vendor's; the vendor's key has nothing else in it
    // and goes as well.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\" + kVendor));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\" + kVendor + L"\\Cpls"));
    // The count fell from 1 to 0, and the entry is removed rather than kept with a 0.
    EXPECT_EQ(SharedCount(Std(File(L"shared.dll"))), -1);
}

TEST_F(UninstallProcedureTest, StartMenuFolderGoesWithItsEmptiedParent)
{
    Install(1);
    wchar_t programs[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PROGRAMS, nullptr, 0, programs), S_OK);
    const std::wstring vendorFolder = std::wstring(programs) + L"\\" + kVendor;
    ASSERT_TRUE(CreateDirectoryW(vendorFolder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((vendorFolder + L"\\Product").c_str(), nullptr));
    // Written after Install, whose key writer would have deleted it. The size covers the vendor's
    // name plus 9 characters, 8 for "\Product" and 1 for the terminator, at 2 bytes each.
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, keyPath_.c_str(), L"ProductStartMenu", REG_SZ,
                              (kVendor + L"\\Product").c_str(), static_cast<DWORD>((kVendor.size() + 9) * 2)),
              ERROR_SUCCESS);

    ASSERT_TRUE(RunUninstall());

    EXPECT_FALSE(Exists(String(vendorFolder.c_str())));
    // Removal of emptied parents has to stop at the Programs folder.
    EXPECT_TRUE(Exists(String(programs)));
}

TEST_F(UninstallProcedureTest, SharedFileStillCountedStays)
{
    Install(3);

    ASSERT_TRUE(RunUninstall());

    // One use is given up, from 3 to 2, and the file stays for the other users.
    EXPECT_EQ(SharedCount(Std(File(L"shared.dll"))), 2);
    EXPECT_TRUE(Exists(File(L"shared.dll")));
}

TEST_F(UninstallProcedureTest, HeldFileKeepsTheRecordUntilASecondRun)
{
    Install(1);
    const std::string heldLine = AsciiText(Std(File(L"data\\b.txt"))) + "\r\n";
    {
        // The braces limit how long the file is held; the second run below needs it released.
        HeldFile held(File(L"data\\b.txt"));
        ASSERT_TRUE(held.IsHeld());

        EXPECT_FALSE(RunUninstall());

        EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, keyPath_));
        const std::string record = ReadFixture(File(L"Uninstall\\Uninstall.DAT"));
        // The record is rewritten with what is still to do. The held file is now its first line,
        // and app.exe, already deleted, is no longer in it.
        EXPECT_EQ(record.substr(0, record.find("\r\n") + 2), heldLine);
        EXPECT_EQ(record.find(AsciiText(Std(File(L"app.exe")))), std::string::npos);
        EXPECT_FALSE(Exists(File(L"app.exe")));
    }
    // Removed so that its absence after the second run shows that the batch did not run again.
    DeleteFileW(Std(File(L"batch1.txt")).c_str());

    ASSERT_TRUE(RunUninstall());

    EXPECT_FALSE(Exists(File(L"data\\b.txt")));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, keyPath_));
    EXPECT_FALSE(Exists(File(L"batch1.txt"))) << "UninstallBatch1 runs only once";
}

TEST_F(UninstallProcedureTest, ProgramOfTheCommandLineStartsAfterwards)
{
    Install(1);
    UninstallRequest request;
    request.uninstallName = String(kName.c_str());
    request.silent = true;
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    // The program's path is quoted on its own, apart from its arguments. It writes into the
    // installation folder, which still exists because batch1.txt remains there.
    request.runAfter = String(
        (L"\"" + std::wstring(system) + L"\\cmd.exe\" /c echo after>\"" + installDir_ + L"\\after.txt\"")
            .c_str());
    RecordedProduct product;

    ASSERT_TRUE(Uninstall(request, product));

    // The program runs on its own after Uninstall has returned, so the file may appear late. The
    // loop allows 100 waits of 100 ms, about 10 seconds.
    for (int i = 0; i < 100 && !Exists(File(L"after.txt")); ++i)
        Sleep(100);
    EXPECT_TRUE(Exists(File(L"after.txt")));
}

// Takes the record through three stages: no key, a key with only a name, and a key whose folder
// has no Uninstall.DAT. The first refusal can only quote the key's name, the second quotes
// DisplayName.
TEST_F(UninstallProcedureTest, RefusalTexts)
{
    RegistryKey key;
    RecordedProduct product;
    String refusal;
    EXPECT_FALSE(OpenUninstallRecord(String(kName.c_str()), key, product, refusal));
    EXPECT_EQ(Std(refusal), L"No product named '" + kName + L"' is installed.");

    // Creates the key with this single value. The size is 6 characters with the terminator, 12
    // bytes; the folder's text below has 11, so 22 bytes.
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, keyPath_.c_str(), L"DisplayName", REG_SZ, L"Named", 12),
              ERROR_SUCCESS);
    EXPECT_FALSE(OpenUninstallRecord(String(kName.c_str()), key, product, refusal));
    EXPECT_EQ(
        Std(refusal),
        L"The uninstall information for Named is corrupt.\r\n\r\nThe uninstallation cannot be performed.");

    ASSERT_EQ(
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, keyPath_.c_str(), L"InstallLocation", REG_SZ, L"C:\\Nowhere", 22),
        ERROR_SUCCESS);
    UninstallRequest request;
    request.uninstallName = String(kName.c_str());
    request.silent = true;
    EXPECT_FALSE(Uninstall(request, product)) << "no Uninstall.DAT";
    // A run that cannot read its record must leave the key in place.
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, keyPath_));
}

}  // namespace
