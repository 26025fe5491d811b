/*
 * Exercises RegistryKey on real keys, and the helpers that write to the hives of all users. A test
 * opens a key under a name of its own, writes or reads through the object, and often confirms the
 * stored type through a separate handle, so that an error shared by reading and writing would
 * show. Error codes are read straight after the failing call, before another call can replace
 * them.
 */
#include "core/RegistryKey.h"
#include "integration/UserHives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::wstring Wide(const String& s)
{
    return std::wstring(s.DataW(), s.LengthW());
}

// Gives REG_NONE both for a missing key and for a missing value, so tests of absence compare with
// that. The view argument chooses the 32-bit or 64-bit registry.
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

// Each test has a key of its own: CTest runs them side by side in one prefix.
class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        keyName_ = L"Software\\PalisadeRegistryTest-" + std::wstring(name, name + std::strlen(name));
        // Points into keyName_, which must not be changed after this.
        testKey_ = keyName_.c_str();
    }
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, testKey_);
        // Clears the key made in the 64-bit view; for the tests that made none, the call fails and
        // is ignored.
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, testKey_, KEY_WOW64_64KEY, 0);
    }

    std::wstring keyName_;
    const wchar_t* testKey_ = nullptr;
};

TEST_F(RegistryKeyTest, CreatesThenOpensAndKeepsItsPath)
{
    RegistryKey key;
    // The root prefix is accepted in either case, and Path spells it out in full with a backslash
    // at the end. The first open creates the key, so the later ones report it as opened.
    EXPECT_EQ(key.OpenPath((L"\\hkcu\\" + keyName_).c_str()), RegistryCreated);
    EXPECT_EQ(Wide(key.Path()), L"HKEY_CURRENT_USER\\" + keyName_ + L"\\");
    EXPECT_EQ(key.OpenPath((L"\\HKCU\\" + keyName_).c_str(), RegistryOpenOnly), RegistryOpened);
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, testKey_), RegistryOpened);
}

TEST_F(RegistryKeyTest, PathWithoutRootPrefixFailsWithBadPathName)
{
    RegistryKey key;
    EXPECT_EQ(key.OpenPath(testKey_), RegistryFailed);
    // 161 is ERROR_BAD_PATHNAME.
    EXPECT_EQ(GetLastError(), 161u);
    EXPECT_EQ(key.OpenSubKey(L"Sub"), RegistryFailed);
    // 6 is ERROR_INVALID_HANDLE: the failed open above left no key for a subkey to start from.
    EXPECT_EQ(GetLastError(), 6u);
}

TEST_F(RegistryKeyTest, OpenOnlyNeverCreates)
{
    RegistryKey key;
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, testKey_, RegistryOpenOnly), RegistryFailed);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(RegistryKeyTest, SubKeyClosesBackToItsParent)
{
    RegistryKey key;
    ASSERT_NE(key.Open(HKEY_CURRENT_USER, testKey_), RegistryFailed);
    ASSERT_EQ(key.OpenSubKey(L"shell\\open"), RegistryCreated);
    EXPECT_EQ(Wide(key.Path()), L"HKEY_CURRENT_USER\\" + keyName_ + L"\\shell\\open\\");
    // Closes the subkey alone. The path goes back to the parent, and the write that follows shows
    // that the parent's handle is in use again.
    key.Close();
    EXPECT_EQ(Wide(key.Path()), L"HKEY_CURRENT_USER\\" + keyName_ + L"\\");
    EXPECT_TRUE(key.WriteStringW(L"back", L"at parent", RegistryWideData));
    EXPECT_EQ(Wide(key.ReadStringW(L"back")), L"at parent");
}

TEST_F(RegistryKeyTest, ValueTypesAndDeleteWhenEmpty)
{
    RegistryKey key;
    ASSERT_NE(key.Open(HKEY_CURRENT_USER, testKey_), RegistryFailed);
    EXPECT_TRUE(key.WriteString("plain", "%TEMP%\\x"));
    EXPECT_TRUE(key.WriteString("expand", "%TEMP%\\x", RegistryExpandable));
    EXPECT_TRUE(key.WriteString("binary", "abc", RegistryBinary));
    EXPECT_TRUE(key.WriteDword(L"count", 7));
    // 2 to the power of 32, the smallest value that no longer fits a DWORD.
    EXPECT_TRUE(key.WriteQword(L"big", 0x100000000ull));
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, testKey_, L"plain"), static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, testKey_, L"expand"), static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, testKey_, L"binary"), static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, testKey_, L"big"), static_cast<DWORD>(REG_QWORD));
    // The text comes back as stored, with the variable not expanded.
    EXPECT_EQ(Wide(key.ReadStringW(L"expand")), L"%TEMP%\\x");
    EXPECT_EQ(key.ReadDword(L"count"), 7u);
    EXPECT_EQ(Wide(key.ReadStringW(L"absent", L"fallback")), L"fallback");

    // With this flag an empty text or a zero removes the existing value instead of storing it.
    EXPECT_TRUE(key.WriteString("plain", "", RegistryDeleteEmpty));
    EXPECT_TRUE(key.WriteDword(L"count", 0, RegistryDeleteEmpty));
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, testKey_, L"plain"), static_cast<DWORD>(REG_NONE));
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, testKey_, L"count"), static_cast<DWORD>(REG_NONE));
}

TEST_F(RegistryKeyTest, AnyTypeAndTheDefaultValue)
{
    RegistryKey key;
    // No key is open yet, so the write fails. The size is in bytes: a, zero, b, zero and the
    // literal's own zero make five wide characters, 10 bytes.
    EXPECT_FALSE(key.WriteValue(L"multi", REG_MULTI_SZ, L"a\0b\0", 10));
    EXPECT_EQ(GetLastError(), 6u);
    ASSERT_NE(key.Open(HKEY_CURRENT_USER, testKey_), RegistryFailed);
    EXPECT_TRUE(key.WriteValue(L"multi", REG_MULTI_SZ, L"a\0b\0", 10));
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, testKey_, L"multi"), static_cast<DWORD>(REG_MULTI_SZ));
    // An empty name stands for the key's default value. It has not been written yet, so the
    // fallback is returned.
    EXPECT_EQ(Wide(key.ReadStringW(L"", L"none")), L"none");
    EXPECT_TRUE(key.WriteStringW(L"", L"the default", RegistryWideData));
    EXPECT_EQ(Wide(key.ReadStringW(L"")), L"the default");
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, testKey_, nullptr), static_cast<DWORD>(REG_SZ));
}

TEST_F(RegistryKeyTest, SixtyFourBitProductWritesTheSixtyFourBitView)
{
    RegistryKey key;
    // HKEY_LOCAL_MACHINE is used because its Software branch is kept separately for 32-bit and
    // 64-bit programs; the value must show up in the 64-bit view alone.
    ASSERT_NE(key.Open(HKEY_LOCAL_MACHINE, testKey_, 0, RegistryAccessFor(1)), RegistryFailed);
    ASSERT_TRUE(key.WriteDword(L"view", 64));
    EXPECT_EQ(ValueType(HKEY_LOCAL_MACHINE, testKey_, L"view", KEY_WOW64_64KEY),
              static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(ValueType(HKEY_LOCAL_MACHINE, testKey_, L"view", KEY_WOW64_32KEY),
              static_cast<DWORD>(REG_NONE));
}

TEST_F(RegistryKeyTest, EveryUserHiveIncludesTheCurrentUser)
{
    ASSERT_TRUE(CreateKeyInEveryUserHive(testKey_, kRegistryAccess));
    RegistryKey key;
    // Open-only cannot create the key, so success proves that the call above made it in the
    // current user's hive.
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, testKey_, RegistryOpenOnly), RegistryOpened);
    const DWORD seven = 7;
    ASSERT_TRUE(
        SetValueInEveryUserHive(testKey_, L"count", REG_DWORD, &seven, sizeof(seven), kRegistryAccess));
    EXPECT_EQ(key.ReadDword(L"count"), 7u);
}

}  // namespace
