#include "integration/RegistryKey.h"
#include "integration/UserHives.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const wchar_t* kTestKey = L"Software\\PalisadeRegistryTest";

std::wstring Wide(const String& s) { return std::wstring(s.DataW(), s.LengthW()); }

DWORD ValueType(HKEY root, const wchar_t* subKey, const wchar_t* name, REGSAM view = 0)
{
    HKEY key;
    if (RegOpenKeyExW(root, subKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return REG_NONE;
    DWORD type = REG_NONE;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
        type = REG_NONE;
    RegCloseKey(key);
    return type;
}

class RegistryKeyTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kTestKey, KEY_WOW64_64KEY, 0);
    }
};

TEST_F(RegistryKeyTest, CreatesThenOpensAndKeepsItsPath)
{
    RegistryKey key;
    EXPECT_EQ(key.OpenPath(L"\\hkcu\\Software\\PalisadeRegistryTest"), RegistryCreated);
    EXPECT_EQ(Wide(key.Path()), L"HKEY_CURRENT_USER\\Software\\PalisadeRegistryTest\\");
    EXPECT_EQ(key.OpenPath(L"\\HKCU\\Software\\PalisadeRegistryTest", RegistryOpenOnly),
              RegistryOpened);
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, kTestKey), RegistryOpened);
}

TEST_F(RegistryKeyTest, PathWithoutRootPrefixFailsWithBadPathName)
{
    RegistryKey key;
    EXPECT_EQ(key.OpenPath(L"Software\\PalisadeRegistryTest"), RegistryFailed);
    EXPECT_EQ(GetLastError(), 161u);
    EXPECT_EQ(key.OpenSubKey(L"Sub"), RegistryFailed);
    EXPECT_EQ(GetLastError(), 6u);
}

TEST_F(RegistryKeyTest, OpenOnlyNeverCreates)
{
    RegistryKey key;
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, kTestKey, RegistryOpenOnly), RegistryFailed);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(RegistryKeyTest, SubKeyClosesBackToItsParent)
{
    RegistryKey key;
    ASSERT_NE(key.Open(HKEY_CURRENT_USER, kTestKey), RegistryFailed);
    ASSERT_EQ(key.OpenSubKey(L"shell\\open"), RegistryCreated);
    EXPECT_EQ(Wide(key.Path()), L"HKEY_CURRENT_USER\\Software\\PalisadeRegistryTest\\shell\\open\\");
    key.Close();
    EXPECT_EQ(Wide(key.Path()), L"HKEY_CURRENT_USER\\Software\\PalisadeRegistryTest\\");
    EXPECT_TRUE(key.WriteStringW(L"back", L"at parent", RegistryWideData));
    EXPECT_EQ(Wide(key.ReadStringW(L"back")), L"at parent");
}

TEST_F(RegistryKeyTest, ValueTypesAndDeleteWhenEmpty)
{
    RegistryKey key;
    ASSERT_NE(key.Open(HKEY_CURRENT_USER, kTestKey), RegistryFailed);
    EXPECT_TRUE(key.WriteString("plain", "%TEMP%\\x"));
    EXPECT_TRUE(key.WriteString("expand", "%TEMP%\\x", RegistryExpandable));
    EXPECT_TRUE(key.WriteString("binary", "abc", RegistryBinary));
    EXPECT_TRUE(key.WriteDword(L"count", 7));
    EXPECT_TRUE(key.WriteQword(L"big", 0x100000000ull));
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, kTestKey, L"plain"), static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, kTestKey, L"expand"), static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, kTestKey, L"binary"), static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, kTestKey, L"big"), static_cast<DWORD>(REG_QWORD));
    EXPECT_EQ(Wide(key.ReadStringW(L"expand")), L"%TEMP%\\x");
    EXPECT_EQ(key.ReadDword(L"count"), 7u);
    EXPECT_EQ(Wide(key.ReadStringW(L"absent", L"fallback")), L"fallback");

    EXPECT_TRUE(key.WriteString("plain", "", RegistryDeleteEmpty));
    EXPECT_TRUE(key.WriteDword(L"count", 0, RegistryDeleteEmpty));
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, kTestKey, L"plain"), static_cast<DWORD>(REG_NONE));
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, kTestKey, L"count"), static_cast<DWORD>(REG_NONE));
}

TEST_F(RegistryKeyTest, SixtyFourBitProductWritesTheSixtyFourBitView)
{
    RegistryKey key;
    ASSERT_NE(key.Open(HKEY_LOCAL_MACHINE, kTestKey, 0, RegistryAccessFor(1)), RegistryFailed);
    ASSERT_TRUE(key.WriteDword(L"view", 64));
    EXPECT_EQ(ValueType(HKEY_LOCAL_MACHINE, kTestKey, L"view", KEY_WOW64_64KEY),
              static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(ValueType(HKEY_LOCAL_MACHINE, kTestKey, L"view", KEY_WOW64_32KEY),
              static_cast<DWORD>(REG_NONE));
}

TEST_F(RegistryKeyTest, EveryUserHiveIncludesTheCurrentUser)
{
    ASSERT_TRUE(CreateKeyInEveryUserHive(kTestKey, kRegistryAccess));
    RegistryKey key;
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, kTestKey, RegistryOpenOnly), RegistryOpened);
}

}  // namespace
