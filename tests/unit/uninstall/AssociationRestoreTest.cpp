// File associations undone in the real registry: a value the installation
// replaced comes back from its backup, and created keys go.
#include "integration/DefaultValueBackup.h"
#include "uninstall/AssociationRestore.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Win32.h"
#include "tests/unit/core/TestFolder.h"
#include "tests/unit/uninstall/RegistryProbe.h"

namespace {

// The process id in the key names keeps test processes that run at the same time out of each
// other's keys.
const std::wstring kSuffix = std::to_wstring(GetCurrentProcessId());
const std::wstring kExtension = L".pltest" + kSuffix;
const std::wstring kType = L"Palisade.TestDoc" + kSuffix;

// A new key under HKEY_CLASSES_ROOT is created in the machine-wide classes, so these tests need
// the rights to write there. The null name stands for the key's default value.
void SetText(const std::wstring& key, const wchar_t* name, const wchar_t* text)
{
    ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), name, REG_SZ, text,
                              static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

std::wstring Text(const std::wstring& key, const wchar_t* name)
{
    wchar_t data[512] = {};
    DWORD size = sizeof data;
    // A value that is absent, of another type or too long for the buffer gives "<missing>", which
    // keeps it apart from a value that exists but is empty.
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &size) !=
        ERROR_SUCCESS)
        return L"<missing>";
    return data;
}

FileAssociation Association(const wchar_t* icon)
{
    FileAssociation association;
    association.extension = String(AsciiText(kExtension).c_str());
    association.typeName = String(AsciiText(kType).c_str());
    association.verb = String("open");
    // Copies character by character, so the icon name must be plain ASCII.
    association.icon = String(std::string(icon, icon + wcslen(icon)).c_str());
    return association;
}

// Each test starts from the registry as an installation without backups leaves it: the extension
// names the type, and the type has its description, icon and open command. Tests that need a
// replaced value add the backup themselves.
class AssociationRestoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetText(kExtension, nullptr, kType.c_str());
        SetText(kExtension + L"\\OpenWithProgids", kType.c_str(), L"");
        SetText(kType, nullptr, L"Test document");
        SetText(kType + L"\\DefaultIcon", nullptr, L"C:\\P\\doc.ico");
        SetText(kType + L"\\shell\\open\\command", nullptr, L"\"C:\\P\\app.exe\" \"%1\"");
    }

    void TearDown() override
    {
        // The results are ignored because a test may already have removed either key.
        RegDeleteTreeW(HKEY_CLASSES_ROOT, kExtension.c_str());
        RegDeleteTreeW(HKEY_CLASSES_ROOT, kType.c_str());
    }
};

TEST(AssociationBackupName, ProductNameWithoutSeparatorsAndBreaks)
{
    // Backslash, tab, carriage return and line feed are dropped, the space inside " Backup" is
    // not.
    EXPECT_EQ(Std(BackupValueName(String(L"My\\Pro\tduct\r\n"))), L"MyProduct Backup");
}

TEST_F(AssociationRestoreTest, CreatedKeysAreDeleted)
{
    Array<FileAssociation> associations;
    associations.AddCopy(Association(L"doc.ico"));

    RestoreAssociations(associations, String(L"Product"));

    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kType));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kExtension));
}

TEST_F(AssociationRestoreTest, ExtensionWithABackupGetsItsOldTypeBackAndStays)
{
    // The backup lies beside the default value it saves, under the name that BackupValueName
    // builds from the product name.
    SetText(kExtension, L"Product Backup", L"OldType");
    SetText(kExtension + L"\\OpenWithProgids", L"OldType", L"");
    Array<FileAssociation> associations;
    associations.AddCopy(Association(L"doc.ico"));

    RestoreAssociations(associations, String(L"Product"));

    EXPECT_EQ(Text(kExtension, nullptr), L"OldType");
    EXPECT_EQ(Text(kExtension, L"Product Backup"), L"<missing>");
    // Only the product's own type leaves the list. The entry for OldType is still there, and its
    // empty text is its normal content, not a sign of absence.
    EXPECT_EQ(Text(kExtension + L"\\OpenWithProgids", kType.c_str()), L"<missing>");
    EXPECT_EQ(Text(kExtension + L"\\OpenWithProgids", L"OldType"), L"");
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kType));
}

TEST_F(AssociationRestoreTest, RestoredCommandKeepsTheFileType)
{
    // Here the backup belongs to the command, not to the extension. That is enough to keep the
    // type key with its description, while the icon key, which has no backup, goes.
    SetText(kType + L"\\shell\\open\\command", L"Product Backup", L"old.exe \"%1\"");
    Array<FileAssociation> associations;
    associations.AddCopy(Association(L"doc.ico"));

    RestoreAssociations(associations, String(L"Product"));

    EXPECT_EQ(Text(kType + L"\\shell\\open\\command", nullptr), L"old.exe \"%1\"");
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kType + L"\\DefaultIcon"));
    EXPECT_EQ(Text(kType, nullptr), L"Test document");
    // The extension has no backup of its own, yet it stays along with the type it names.
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, kExtension));
}

}  // namespace
