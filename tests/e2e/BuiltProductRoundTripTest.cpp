// Whole products made by palisade-build from a project file, installed with
// /a and removed through their QuietUninstallString run as one raw command
// line: names outside code page 1252 everywhere, and names full of the
// characters that command interpreters treat specially. Nothing of them may
// be left: no file, folder, shortcut, registry key or value, nor the
// uninstaller.
#include "format/Codes.h"
#include "tests/e2e/ProductInstallation.h"
#include "tests/support/CraftedInstaller.h"
#include "tests/support/RegistryValue.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A TOML basic string.
std::string Toml(const std::wstring& text)
{
    std::string quoted = "\"";
    // The loop runs over UTF-8 bytes. Bytes of multi-byte characters are all 0x80 or above, so
    // none is mistaken for a backslash or a quote. HKLM\Software, for example, becomes
    // "HKLM\\Software". Control characters are not escaped, so the text must not hold line breaks.
    for (char c : Utf8(text)) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// True only if the key can be opened for reading; whatever the reason for a failed open, the
// answer is false.
bool KeyExists(HKEY root, const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The Programs folder of the current user's Start menu; empty when the system cannot name it,
// since the buffer starts zeroed.
std::wstring ProgramsFolder()
{
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PROGRAMS, nullptr, 0, folder);
    return folder;
}

// Everything below a folder, for the message of a failed check.
std::string Listing(const std::wstring& folder)
{
    std::string names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    // A folder that does not exist gives an empty listing, so this can be called on folders that
    // should be gone.
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        // Without this the recursion would enter the folder itself again and never end.
        if (name == L"." || name == L"..")
            continue;
        names += Utf8(folder + L"\\" + name) + "\n";
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            names += Listing(folder + L"\\" + name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Installs and removes one built product. A test sets the four names first, adds its files, builds
// the project, then calls Install and UninstallAndExpectNothingLeft in that order, because both
// compare the system with these fields.
class BuiltProductRoundTrip : public ProductInstallation {
protected:
    // Clears what a failed test may have left in the registry and the Start menu, which lie
    // outside the test's own folder; after a passed test there is nothing left to delete here.
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kUninstallRoot + product_).c_str());
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
            RegDeleteTreeW(root, (L"Software\\" + vendorKey_).c_str());
        // With an empty name the path would be the Programs folder itself, and remove_all would
        // delete the user's whole menu.
        if (!startMenu_.empty())
            std::filesystem::remove_all(ProgramsFolder() + L"\\" + startMenu_);
        ProductInstallation::TearDown();
    }

    void AddFile(const std::wstring& relative, const std::string& text)
    {
        const std::wstring path = Path(L"project\\dist\\") + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(WriteWholeFile(path, format::Bytes(text.begin(), text.end())));
        files_.push_back(relative);
    }

    // Besides checking the installation, this establishes that the files, the menu folder and the
    // uninstall key were really there, so that their absence after the removal proves something.
    void Install(const std::wstring& switches)
    {
        const ProgramResult run = RunProgram(L"\"" + Path(L"setup.exe") + L"\" " + switches);
        ASSERT_TRUE(run.started);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 1u);
        EXPECT_TRUE(run.dialogs.empty());
        for (const std::wstring& file : files_)
            EXPECT_TRUE(Exists(installDir_ + L"\\" + file))
                << Utf8(file) << "\n"
                << Listing(installDir_) << ReadText(installDir_ + L"\\Uninstall\\Install.LOG");
        EXPECT_TRUE(Exists(installDir_ + L"\\Uninstall\\uninstall.exe")) << Listing(installDir_);
        EXPECT_TRUE(Exists(ProgramsFolder() + L"\\" + startMenu_)) << Utf8(startMenu_);
        EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, kUninstallRoot + product_, L"DisplayName").Text(),
                  product_);
        EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, kUninstallRoot + product_, L"InstallLocation").Text(),
                  installDir_);
    }

    void UninstallAndExpectNothingLeft()
    {
        // The command is taken from the registry and run exactly as stored, so any quoting it
        // needs must already be in it.
        const std::wstring quiet =
            ReadStoredValue(HKEY_LOCAL_MACHINE, kUninstallRoot + product_, L"QuietUninstallString").Text();
        ASSERT_NE(quiet.find(L"/a /u:\""), std::wstring::npos) << Utf8(quiet);
        const ProgramResult run = RunProgram(quiet);
        ASSERT_TRUE(run.started);
        // The uninstaller reports success with 0, whereas the installer does so with 1.
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_TRUE(run.dialogs.empty());

        // The installation folder can outlive the process, since a running program cannot delete
        // its own file. The wait lasts up to 300 times 100 ms, about 30 seconds, and ends as soon
        // as the folder is gone.
        for (int i = 0; i < 300 && Exists(installDir_); ++i)
            Sleep(100);
        EXPECT_FALSE(Exists(installDir_)) << Listing(installDir_);
        EXPECT_FALSE(Exists(ProgramsFolder() + L"\\" + startMenu_)) << Listing(ProgramsFolder());
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + product_));
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\" + vendorKey_));
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\" + vendorKey_));
    }

    // Serves both as the name of the uninstall key and as the expected DisplayName.
    std::wstring product_;
    std::wstring installDir_;
    // A folder name below ProgramsFolder(), not a full path.
    std::wstring startMenu_;
    std::wstring vendorKey_;  // below Software\ in HKLM and HKCU
    std::vector<std::wstring> files_;
};

// Product, publisher, folders, the product's registry key, the registry
// value that names the installation folder (read for field 19, written for
// field 30) and the file names: none of them fits code page 1252.
TEST_F(BuiltProductRoundTrip, NonAsciiEverywhere)
{
    product_ = L"\u0132ssel Caf\u00e9 \u6771\u4eac " + name_;
    startMenu_ = L"\u0132ssel \u6771\u4eac Men\u00fc " + name_;
    vendorKey_ = L"Palisade Tests\\\u0132ssel \u6771\u4eac " + name_;
    installDir_ = Path(L"\u0132ssel Caf\u00e9 \u6771\u4eac");
    std::filesystem::create_directories(installDir_);
    const std::wstring folderValue = L"HKLM\\Software\\" + vendorKey_ + L"\\Folder \u6771\u4eac";
    // The value exists before the installer runs and holds the folder that the project reads
    // through it, both as its directory and as the previous location.
    WriteRegistryText(HKEY_LOCAL_MACHINE, L"Software\\" + vendorKey_, L"Folder \u6771\u4eac", installDir_);
    AddFile(L"\u0132ssel \u6771\u4eac.txt", "readme");
    AddFile(L"Caf\u00e9 \u6570\u636e\\\u6771\u4eac \u0132.bin", "data");

    BuildProject("[product]\nname = " + Toml(product_) +
                 "\nversion = \"1.0\"\npublisher = " + Toml(L"\u0132ssel Uitgevers \u6771\u4eac") +
                 "\nregistry_key = " + Toml(vendorKey_ + L"\\Product") +
                 "\n\n[install]\nlog = \"always\"\ndirectory = " + Toml(folderValue) +
                 "\nstart_menu_folder = " + Toml(startMenu_) +
                 "\n\n[install.previous]\nlocation_value = " + Toml(folderValue) +
                 "\nremove_location_value = true\n\n"
                 "[[files]]\nsource = \"dist/**\"\n\n"
                 "[[shortcuts]]\ntarget = " +
                 Toml(L"%InstallDir%\\\u0132ssel \u6771\u4eac.txt") +
                 "\nname = " + Toml(L"\u0132ssel \u6771\u4eac Lies") + "\n");
    // No /d here: the folder can only come from the registry value, so a name damaged on the way
    // would miss installDir_.
    Install(L"/a");
    EXPECT_TRUE(Exists(ProgramsFolder() + L"\\" + startMenu_ + L"\\\u0132ssel \u6771\u4eac Lies.lnk"))
        << Listing(ProgramsFolder()) << ReadText(installDir_ + L"\\Uninstall\\Install.LOG");
    // The product's key lies below vendorKey_, next to the folder value; both must go before the
    // final check can find vendorKey_ gone.
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\" + vendorKey_ + L"\\Product"));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, L"Software\\" + vendorKey_, L"Folder \u6771\u4eac").Text(),
              installDir_);

    UninstallAndExpectNothingLeft();
}

// Product, installation folder and file names with & % ^ ( ) ! ' ; and
// blanks; batches before and after the files run there and their output
// reaches the log.
TEST_F(BuiltProductRoundTrip, HostileNames)
{
    const std::wstring hostile = L"R&D 50% ^(x)! 'y'; z";
    product_ = hostile + L" " + name_;
    // The project names no Start menu folder, so the product's name is expected to serve as one.
    startMenu_ = product_;
    vendorKey_ = L"Palisade Tests\\" + product_;
    installDir_ = Path(L"50% off & R^D (x)! 'y'; z");
    // %PATH% here and %TEMP% below look like variables but are plain parts of file names; Install
    // looks for them literally, so expanding them anywhere would fail the test.
    AddFile(L"a&b %PATH% ^c (d)! 'e'; f.txt", "hostile");
    AddFile(L"%TEMP% & x\\100% ^!.bin", "data");

    // The doubled backslash leaves \n for the TOML string, which makes it a line break, so each
    // batch has two commands: an echo and a set.
    BuildProject("[product]\nname = " + Toml(product_) + "\nversion = \"1.0\"\npublisher = " + Toml(hostile) +
                 "\nregistry_key = " + Toml(vendorKey_) +
                 "\n\n[install]\nlog = \"always\"\ndetailed_log = true\n\n"
                 "[[files]]\nsource = \"dist/**\"\n\n"
                 "[batch.pre_install]\ncommands = \"echo pre-ran\\nset InstallDir\"\nannounced = true\n\n"
                 "[batch.post_install]\ncommands = \"echo post-ran\\nset InstallDir\"\nannounced = true\n\n"
                 "[uninstall]\nkeep_log = false\n");
    Install(L"/a /d:\"" + installDir_ + L"\"");
    // The log lies inside the installation folder and has to be read before the uninstaller
    // removes it.
    const std::string log = ReadText(installDir_ + L"\\Uninstall\\Install.LOG");
    const std::string folder = Utf8(installDir_);
    // "set" shows the variable as the batch holds it (an echo of it would
    // let the interpreter read the & in the value).
    for (const std::string output :
         {"Running Pre-Installation Batch...\r\npre-ran\r\nInstallDir=" + folder + "\r\n",
          "Running Post-Installation Batch...\r\npost-ran\r\nInstallDir=" + folder + "\r\n"})
        EXPECT_NE(log.find(output), std::string::npos) << output << "\n" << log;

    // The stored command now carries the same special characters in its paths and must still work
    // as one raw command line.
    UninstallAndExpectNothingLeft();
}

}  // namespace
