// The registry steps of the uninstallation against the real registry.
#include "uninstall/RegistryRemoval.h"

#include <gtest/gtest.h>

#include <string>

#include "core/RegistryKey.h"
#include "core/Win32.h"
#include "tests/unit/core/TestFolder.h"
#include "tests/unit/uninstall/RegistryProbe.h"

namespace {

// The process ID keeps test programs that run at the same time out of each other's keys: process
// 52 works under a name ending in 52.
const std::wstring kVendor = L"Software\\PalisadeVendor" + std::to_wstring(GetCurrentProcessId());

bool ValueExists(HKEY root, const std::wstring& path, const wchar_t* name)
{
    // Without a buffer or a size the call only reports whether the value is there, whatever its
    // type.
    return RegGetValueW(root, path.c_str(), name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void SetDword(HKEY root, const std::wstring& path, const wchar_t* name)
{
    const DWORD one = 1;
    // This call creates the missing keys of the path too, so the tests need CreateKey only for a
    // key without values.
    ASSERT_EQ(RegSetKeyValueW(root, path.c_str(), name, REG_DWORD, &one, sizeof one), ERROR_SUCCESS);
}

void CreateKey(HKEY root, const std::wstring& path)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

String Utf8(const std::wstring& text)
{
    // Each character becomes one byte, which is valid UTF-8 as long as the text is ASCII, as these
    // paths are.
    return String(AsciiText(text).c_str());
}

class RegistryRemovalTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The results are ignored, because a test that succeeds may already have removed the key.
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kVendor.c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, kVendor.c_str());
    }
};

TEST_F(RegistryRemovalTest, ProductKeyGoesInTheMachineAndUserHivesWithItsEmptiedParents)
{
    SetDword(HKEY_LOCAL_MACHINE, kVendor + L"\\Product\\Settings", L"Size");
    SetDword(HKEY_CURRENT_USER, kVendor + L"\\Product", L"Window");
    SetDword(HKEY_CURRENT_USER, kVendor + L"\\Other", L"Kept");

    // The function takes the path below Software, so substr(9) cuts off the eight letters and the
    // backslash.
    DeleteProductRegistry(String((kVendor.substr(9) + L"\\Product").c_str()), kRegistryAccess);

    // In the machine hive Product was the only child, so the vendor key is empty and goes as well,
    // but the climb ends below Software. In the user hive Other still keeps the vendor key.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kVendor)) << "the emptied vendor key goes too";
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kVendor + L"\\Product"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kVendor + L"\\Other"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, L"Software"));
}

TEST_F(RegistryRemovalTest, RecordedValuesAndRegistry2Records)
{
    SetDword(HKEY_CURRENT_USER, kVendor + L"\\Cpls", L"Panel");
    SetDword(HKEY_CURRENT_USER, kVendor + L"\\Cpls", L"Other");
    CreateKey(HKEY_CURRENT_USER, kVendor + L"\\Empty");
    SetDword(HKEY_CURRENT_USER, kVendor + L"\\Full", L"Data");
    SetDword(HKEY_CURRENT_USER, kVendor + L"\\Values", L"Gone");
    SetDword(HKEY_CURRENT_USER, kVendor + L"\\Values", L"Stays");
    Array<String> lines;
    // The part behind the last backslash is the value's name, not a key: Panel goes while Other in
    // the same key stays.
    lines.AddCopy(Utf8(L"\\HKCU\\" + kVendor + L"\\Cpls\\Panel"));

    DeleteRecordedValues(lines, kRegistryAccess);
    // A record without commas names a key, which goes only if it is empty: Empty goes, Full stays
    // because of its value. A record with commas names a value, and here the last field decides: 1
    // removes Gone, 0 keeps Stays. The blanks around the second record and the final record
    // without a path must do no harm to the rest.
    const std::wstring records = L"\\HKCU\\" + kVendor + L"\\Empty\r\n \\HKCU\\" + kVendor +
                                 L"\\Full \r\n\\HKCU\\" + kVendor + L"\\Values,Gone,0,4,1,1\r\n\\HKCU\\" +
                                 kVendor + L"\\Values,Stays,0,4,1,0\r\n\\HKCU\r\n";
    DeleteRegistry2Records(Utf8(records), kRegistryAccess);

    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kVendor + L"\\Cpls", L"Panel"));
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, kVendor + L"\\Cpls", L"Other"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kVendor + L"\\Empty"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kVendor + L"\\Full"));
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kVendor + L"\\Values", L"Gone"));
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, kVendor + L"\\Values", L"Stays"));
}

TEST_F(RegistryRemovalTest, AllUsersRecordsApplyInEveryUserHive)
{
    CreateKey(HKEY_CURRENT_USER, kVendor + L"\\Empty");
    SetDword(HKEY_CURRENT_USER, kVendor + L"\\Values", L"Gone");

    DeleteRegistry2Records(
        Utf8(L"\\HKAU\\" + kVendor + L"\\Empty\r\n\\HKAU\\" + kVendor + L"\\Values,Gone,0,4,1,1\r\n"),
        kRegistryAccess);

    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kVendor + L"\\Empty"));
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kVendor + L"\\Values", L"Gone"));
}

}  // namespace
