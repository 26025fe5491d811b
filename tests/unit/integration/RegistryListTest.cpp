/*
 * Applies registry lines to the real registry and checks the stored bytes, the types and the text
 * of the failure summary. Most tests pass lines straight to ApplyRegistryLines through Apply; the
 * last three run the whole ApplyRegistryList step from the script's fields. Failures are gathered
 * in a summary shared by the program, so the fixture clears it around each test and an empty
 * summary means that nothing went wrong.
 */
#include "integration/RegistryList.h"

#include "core/RegistryKey.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "tests/support/RegistryValue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Includes the terminating zero, since it is part of the stored data of a text value: "x" gives 4
// bytes.
std::string WideBytes(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
}

bool KeyExists(HKEY root, const std::wstring& subKey, REGSAM view = 0)
{
    HKEY key;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The user hives as HKEY_USERS lists them.
std::vector<std::wstring> UserHives()
{
    std::vector<std::wstring> hives;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        // The call overwrites the length with that of the name found, so it is set back to the
        // full capacity for each key.
        DWORD length = 256;
        if (RegEnumKeyExW(HKEY_USERS, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        std::wstring hive(name);
        // Leaves out .DEFAULT and the keys ending in "_Classes", which hold a user's class
        // registrations. The size test keeps the pointer from moving to before the start of a name
        // shorter than those 8 characters.
        if (_wcsicmp(name, L".DEFAULT") != 0 &&
            (hive.size() < 8 || _wcsicmp(name + hive.size() - 8, L"_Classes") != 0))
            hives.push_back(hive);
    }
    return hives;
}

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Each test has keys of its own: CTest runs them side by side in one prefix.
class RegistryListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        keyName_ = L"Software\\PalisadeRegistryList-" + std::wstring(name, name + std::strlen(name));
        Installation().script = format::Script{};
        Installation().productFlags2 = 0;
        // A fixed folder gives %InstallDir% a known expansion.
        Sequence().installDir.AssignW(L"C:\\Program Files\\Palisade Notes");
        ClearFailureSummary();
    }
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, keyName_.c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, keyName_.c_str());
        // Lines for all users write to other hives too, so cleaning the current user's alone would
        // leave keys behind.
        for (const std::wstring& hive : UserHives())
            RegDeleteTreeW(HKEY_USERS, (hive + L"\\" + keyName_).c_str());
        ClearFailureSummary();
    }

    void Apply(const std::string& lines) { ApplyRegistryLines(String(lines.c_str()), kRegistryAccess); }
    std::string Key() const { return Narrow(keyName_); }
    std::string Summary() const { return FailureSummary().Data(); }

    std::wstring keyName_;
};

TEST_F(RegistryListTest, EveryTypeLandsWithItsTypeAndData)
{
    const std::string key = "\\HKCU\\" + Key();
    // A line is path, name, type, data and two more fields. The types are the numbers Windows
    // uses: 1 REG_SZ, 2 REG_EXPAND_SZ, 3 REG_BINARY, 4 REG_DWORD and 11 REG_QWORD. An empty name
    // writes the default value, and the last line shows that LF alone ends a line too.
    Apply(key + ",sz,1,%InstallDir%\\caf\xE9,0,0\r\n" + key + ",expand,2,%InstallDir%\\caf\xE9,0,0\r\n" +
          key + ",,1,default text,0,0\r\n" + key + ",bytes,3,01 A0 ff,0,0\r\n" + key + ",odd,3,0 12,0,0\r\n" +
          key + ",notHex,3,zz,0,0\r\n" + key + ",dword,4,4000000000,0,0\r\n" + key +
          ",qword,11,8589934593,0,0\n");
    EXPECT_EQ(Summary(), "");

    StoredValue sz = ReadStoredValue(HKEY_CURRENT_USER, keyName_, L"sz");
    EXPECT_EQ(sz.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(sz.bytes, WideBytes(L"C:\\Program Files\\Palisade Notes\\caf\u00E9"));
    StoredValue expand = ReadStoredValue(HKEY_CURRENT_USER, keyName_, L"expand");
    EXPECT_EQ(expand.type, static_cast<DWORD>(REG_EXPAND_SZ));
    // Unlike in the plain text value, %InstallDir% stays as it is in an expandable one.
    EXPECT_EQ(expand.bytes, WideBytes(L"%InstallDir%\\caf\u00E9"));
    EXPECT_EQ(ReadStoredValue(HKEY_CURRENT_USER, keyName_, L"").bytes, WideBytes(L"default text"));

    StoredValue bytes = ReadStoredValue(HKEY_CURRENT_USER, keyName_, L"bytes");
    EXPECT_EQ(bytes.type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(bytes.bytes, std::string("\x01\xA0\xFF", 3));
    // Without the blank, "0 12" has three digits and cannot form pairs, so the text "012" is
    // stored with its zero, 4 bytes. "zz" is no hex and is stored the same way, in 3 bytes.
    EXPECT_EQ(ReadStoredValue(HKEY_CURRENT_USER, keyName_, L"odd").bytes, std::string("012", 4));
    EXPECT_EQ(ReadStoredValue(HKEY_CURRENT_USER, keyName_, L"notHex").bytes, std::string("zz", 3));

    StoredValue dword = ReadStoredValue(HKEY_CURRENT_USER, keyName_, L"dword");
    EXPECT_EQ(dword.type, static_cast<DWORD>(REG_DWORD));
    // Above 2147483647, so reading the field as a signed 32-bit number would not give this value.
    const DWORD expectedDword = 4000000000u;
    EXPECT_EQ(dword.bytes, std::string(reinterpret_cast<const char*>(&expectedDword), 4));
    StoredValue qword = ReadStoredValue(HKEY_CURRENT_USER, keyName_, L"qword");
    EXPECT_EQ(qword.type, static_cast<DWORD>(REG_QWORD));
    // 2 to the power of 33 plus 1: the high half is 2 and the low half 1, so losing either would
    // show.
    const unsigned long long expectedQword = 8589934593ull;
    EXPECT_EQ(qword.bytes, std::string(reinterpret_cast<const char*>(&expectedQword), 8));
}

TEST_F(RegistryListTest, QuotedFieldsReachTheRegistry)
{
    Apply("\"\\HKCU\\" + Key() + "\",\"a, \"\"b\"\"\",1,\"x,y\",0,0");
    EXPECT_EQ(ReadStoredValue(HKEY_CURRENT_USER, keyName_, L"a, \"b\"").bytes, WideBytes(L"x,y"));
}

TEST_F(RegistryListTest, KeyLineCreatesTheKeyWithAPrefixInAnyCase)
{
    // A line with a path alone creates the key and writes no value.
    Apply("\\hkcu\\" + Key() + "\\Sub");
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, keyName_ + L"\\Sub"));
    EXPECT_EQ(Summary(), "");
}

TEST_F(RegistryListTest, LineMarkedNotForInstallationCreatesNothing)
{
    // The fifth field is 1 here, which keeps the line from being applied; not even its key is
    // made.
    Apply("\\HKCU\\" + Key() + ",v,1,x,1,0");
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, keyName_));
}

TEST_F(RegistryListTest, ThreeFieldsGiveTheIllegalEntryText)
{
    // Three fields are too many for a key line and too few for a value line. The line is reported
    // whole, and the key is not created.
    const std::string line = "\\HKCU\\" + Key() + ",v,1";
    Apply(line + "\r\n");
    EXPECT_EQ(Summary(), "Illegal registry entry: " + line + "\r\n");
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, keyName_));
}

TEST_F(RegistryListTest, PathWithoutRootGivesTheKeyFailure)
{
    Apply(Key() + ",v,1,x,0,0");
    EXPECT_EQ(Summary(), "Failed to create registry key: " + Key() + "\r\n");
}

TEST_F(RegistryListTest, ValueTheSystemRefusesGivesTheValueFailure)
{
    // Windows limits a value name to 16383 characters, so the key can be made but the value
    // cannot.
    const std::string name(17000, 'n');
    Apply("\\HKCU\\" + Key() + "," + name + ",1,x,0,0");
    const std::string summary = Summary();
    const std::string start = "Failed to create registry value \"" + name + "\": ";
    ASSERT_EQ(summary.compare(0, start.size(), start), 0) << summary.substr(0, 40);
    // More than the closing CR LF must follow the prefix, so some reason is given without the test
    // fixing its wording.
    EXPECT_GT(summary.size(), start.size() + 2);
    EXPECT_EQ(summary.substr(summary.size() - 2), "\r\n");
}

TEST_F(RegistryListTest, AllUsersLinesReachEveryUserHive)
{
    Apply("\\HKAU\\" + Key() + "\\Made\r\n\\HKAU\\" + Key() + ",count,4,7,0,0");
    const std::vector<std::wstring> hives = UserHives();
    ASSERT_FALSE(hives.empty());
    for (const std::wstring& hive : hives) {
        const std::wstring path = hive + L"\\" + keyName_;
        EXPECT_TRUE(KeyExists(HKEY_USERS, path + L"\\Made")) << Narrow(hive);
        EXPECT_EQ(ReadStoredValue(HKEY_USERS, path, L"count").type, static_cast<DWORD>(REG_DWORD))
            << Narrow(hive);
    }
    // The number 7 as a DWORD, lowest byte first.
    EXPECT_EQ(ReadStoredValue(HKEY_CURRENT_USER, keyName_, L"count").bytes, std::string("\x07\0\0\0", 4));
}

TEST_F(RegistryListTest, StepCreatesTheProductKeyThenAppliesTheList)
{
    // The product name is given without "Software\\", which the step puts in front itself. The key
    // it makes is then the fixture's own, and TearDown removes it from both roots.
    const std::string product = Narrow(keyName_.substr(std::wcslen(L"Software\\")));
    Installation().script.productRegistry = product;
    Installation().script.registryEntries = "\\HKLM\\" + Key() + ",v,1,x,0,0\r\n";
    ApplyRegistryList(false);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, keyName_));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, keyName_));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, keyName_, L"v").bytes, WideBytes(L"x"));
    EXPECT_EQ(Summary(), "");
}

TEST_F(RegistryListTest, ProductKeyTheSystemRefusesGivesItsFailureText)
{
    // A key name may have at most 255 characters, so 300 make the creation fail.
    const std::string product(300, 'p');
    Installation().script.productRegistry = product;
    ApplyRegistryList(false);
    const std::string start = "Error creating registry keys at \\Software\\" + product + "\r\nCode ";
    const std::string summary = Summary();
    ASSERT_EQ(summary.compare(0, start.size(), start), 0) << summary.substr(0, 60);
    // This failure ends with a blank line, unlike those for single registry lines.
    EXPECT_EQ(summary.substr(summary.size() - 4), "\r\n\r\n");
}

TEST_F(RegistryListTest, StepIsSkippedOnRemovableMediaOnlyWithItsFlag)
{
    Installation().script.registryEntries = "\\HKCU\\" + Key();
    // Bit 15 and the argument true are needed together to skip the step; the two later runs each
    // lack one of them and apply the list.
    Installation().productFlags2 = 1u << 15;
    ApplyRegistryList(true);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, keyName_));
    ApplyRegistryList(false);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, keyName_));
    // Without this the key from the run before would make the last check pass by itself.
    RegDeleteTreeW(HKEY_CURRENT_USER, keyName_.c_str());
    Installation().productFlags2 = 0;
    ApplyRegistryList(true);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, keyName_));
}

}  // namespace
