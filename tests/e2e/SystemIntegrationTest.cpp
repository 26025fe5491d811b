// The integration steps of a crafted installer run under Wine in automatic
// mode: registry lines of every type, every user hive, associations over an
// existing type and their backups across a second run, readme copies.
#include "tests/e2e/ProductInstallation.h"

#include "format/Codes.h"
#include "format/ProductFlags.h"
#include "tests/support/RegistryValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks what an installation leaves in the registry and the application folder beyond its packed
// files. Each test fills `contents_.script`, calls `Install`, and reads the results back; two of
// them install again into the same folder to see what a second run keeps or adds. Key names are
// derived from the test's own name, and `TearDown` deletes them from the classes root and from
// each user hive. This helper narrows character by character, so it suits only ASCII names.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

class SystemIntegration : public ProductInstallation {
protected:
    void SetUp() override
    {
        ProductInstallation::SetUp();
        extension_ = L".pal-" + name_;
        typeName_ = L"Palisade." + name_;
        oldType_ = typeName_ + L".Old";
    }
    // Clears every loaded user hive, not just the current user's, because the `HKAU` line writes
    // to them all.
    void TearDown() override
    {
        for (const std::wstring& key : {extension_, typeName_, oldType_})
            RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
        wchar_t hive[256];
        for (DWORD i = 0;; ++i) {
            // RegEnumKeyExW overwrites the length with that of the name found, so it is reset on
            // each pass; 256 holds the longest key name, 255 characters, and its terminator.
            DWORD length = 256;
            if (RegEnumKeyExW(HKEY_USERS, i, hive, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            RegDeleteTreeW(HKEY_USERS, (std::wstring(hive) + L"\\" + TestKey()).c_str());
        }
        ProductInstallation::TearDown();
    }

    void Install()
    {
        const ProgramResult run = Run(L"/a /d:\"" + Path(L"app") + L"\"");
        EXPECT_EQ(run.exitCode, 1u);
    }

    std::wstring extension_;
    std::wstring typeName_;
    std::wstring oldType_;
};

TEST_F(SystemIntegration, RegistryLinesLandWithTheirTypesAndData)
{
    const std::string key = "\\HKCU\\" + Narrow(TestKey());
    // Each line reads key, value name, registry type number, data and two more fields. The
    // `skipped` line has 1 in the first of those two, and its value must not be written.
    contents_.script.registryEntries =
        key + ",sz,1,%InstallDir%\\x,0,0\r\n" + key + ",expand,2,%InstallDir%\\x,0,0\r\n" + key +
        ",bytes,3,0A 0B,0,0\r\n" + key + ",dword,4,42,0,0\r\n" + key + ",qword,11,4294967296,0,0\r\n" + key +
        ",skipped,1,x,1,0\r\n" + "\\HKAU\\" + Narrow(TestKey()) + ",everyone,1,yes,0,0\r\n";
    Install();
    const StoredValue sz = ReadStoredValue(HKEY_CURRENT_USER, TestKey(), L"sz");
    EXPECT_EQ(sz.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(sz.Text(), Path(L"app") + L"\\x");
    const StoredValue expand = ReadStoredValue(HKEY_CURRENT_USER, TestKey(), L"expand");
    EXPECT_EQ(expand.type, static_cast<DWORD>(REG_EXPAND_SZ));
    // The expandable value keeps `%InstallDir%` as text, whereas the plain string above has it
    // replaced by the folder.
    EXPECT_EQ(expand.Text(), L"%InstallDir%\\x");
    EXPECT_EQ(ReadStoredValue(HKEY_CURRENT_USER, TestKey(), L"bytes").bytes, "\x0A\x0B");
    // Numbers are stored little-endian: 42 is 2A 00 00 00, and 4294967296, which is 2 to the power
    // 32, sets only the fifth byte. The explicit lengths keep the zero bytes in the expected
    // strings.
    EXPECT_EQ(ReadStoredValue(HKEY_CURRENT_USER, TestKey(), L"dword").bytes, std::string("\x2A\0\0\0", 4));
    EXPECT_EQ(ReadStoredValue(HKEY_CURRENT_USER, TestKey(), L"qword").bytes,
              std::string("\0\0\0\0\x01\0\0\0", 8));
    EXPECT_EQ(ReadStoredValue(HKEY_CURRENT_USER, TestKey(), L"skipped").type, static_cast<DWORD>(REG_NONE));
    EXPECT_EQ(ReadStoredValue(HKEY_CURRENT_USER, TestKey(), L"everyone").Text(), L"yes");
}

TEST_F(SystemIntegration, AssociationKeepsTheOldTypeInItsBackupAcrossARerun)
{
    // The old type must be there before the first run, or there would be nothing to back up.
    WriteRegistryText(HKEY_CLASSES_ROOT, extension_, L"", oldType_);
    format::FileAssociationEntry entry;
    entry.extension = Narrow(extension_.substr(1));
    entry.typeName = Narrow(typeName_);
    entry.verb = "open";
    entry.command = "\"%InstallDir%\\viewer.exe\" \"%1\"";
    contents_.script.fileAssociations = {entry};
    // The list already holds its own copy of `entry`, so changing it here leaves the first
    // association alone. Kind 2 only offers the type under `OpenWithProgids` and keeps the
    // extension's default.
    entry.kind = 2;
    entry.extension = Narrow(extension_.substr(1)) + "2";
    contents_.script.fileAssociations.push_back(entry);
    const std::wstring secondExtension = extension_ + L"2";
    WriteRegistryText(HKEY_CLASSES_ROOT, secondExtension, L"", oldType_);
    const std::wstring backup = name_ + L" Backup";

    Install();
    EXPECT_EQ(ReadStoredValue(HKEY_CLASSES_ROOT, extension_, L"").Text(), typeName_);
    EXPECT_EQ(ReadStoredValue(HKEY_CLASSES_ROOT, extension_, backup.c_str()).Text(), oldType_);
    EXPECT_EQ(ReadStoredValue(HKEY_CLASSES_ROOT, typeName_ + L"\\shell\\open\\command", L"").Text(),
              L"\"" + Path(L"app") + L"\\viewer.exe\" \"%1\"");
    EXPECT_EQ(ReadStoredValue(HKEY_CLASSES_ROOT, secondExtension, L"").Text(), oldType_);
    EXPECT_EQ(
        ReadStoredValue(HKEY_CLASSES_ROOT, secondExtension + L"\\OpenWithProgids", typeName_.c_str()).type,
        static_cast<DWORD>(REG_SZ));

    // By now the extension's default is our own type. A backup taken afresh would store that and
    // lose `oldType_`.
    Install();
    EXPECT_EQ(ReadStoredValue(HKEY_CLASSES_ROOT, extension_, backup.c_str()).Text(), oldType_);
    EXPECT_EQ(ReadStoredValue(HKEY_CLASSES_ROOT, secondExtension, L"").Text(), oldType_);
    // `TearDown` knows only the first extension, so this one is removed here.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, secondExtension.c_str());
}

TEST_F(SystemIntegration, OneReadmeIsReadmeTxtAndThreeAreNumbered)
{
    // Changes the packed files so that the `readme.txt` checked below comes from `readmeTexts`.
    contents_.files.pop_back();
    contents_.files[0].name = "program.txt";
    contents_.script.productFlags |= format::product_flag::CopyReadmes;
    contents_.script.readmeTexts = {format::Bytes{'o', 'n', 'e'}};
    Install();
    EXPECT_EQ(ReadText(Path(L"app\\readme.txt")), "one");

    // The names depend on how many texts there are: one gives `readme.txt`, three give
    // `readme1.txt` to `readme3.txt`, counted from 1.
    contents_.script.readmeTexts = {format::Bytes{'1'}, format::Bytes{'2'}, format::Bytes{'3'}};
    Install();
    EXPECT_EQ(ReadText(Path(L"app\\readme1.txt")), "1");
    EXPECT_EQ(ReadText(Path(L"app\\readme2.txt")), "2");
    EXPECT_EQ(ReadText(Path(L"app\\readme3.txt")), "3");
}

}  // namespace
