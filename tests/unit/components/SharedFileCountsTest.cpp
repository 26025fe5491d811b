// Reference counts taken at installation, read back from SharedDLLs: the
// value name is the path without its marker, the record keeps the marker,
// and an entry is counted once however often it is listed or recorded.
#include "components/SharedFileCounts.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Paths.h"
#include "core/Win32.h"
#include "session/InstallLog.h"
#include "tests/support/RegistryValue.h"

namespace {

constexpr const wchar_t* kSharedDlls = L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const std::wstring kFolder = L"C:\\PalisadeCountsTest" + std::to_wstring(GetCurrentProcessId());

long long Count(const std::wstring& path)
{
    return ReadStoredValue(HKEY_LOCAL_MACHINE, kSharedDlls, path.c_str()).Dword();
}

class SharedFileCountsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HKEY key = nullptr;  // Windows has the key; a fresh Wine prefix does not
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSharedDlls, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    void TearDown() override
    {
        for (const wchar_t* name : {L"\\plain.dll", L"\\server.dll", L"\\types.tlb", L"\\kept.dll",
                                    L"\\T\u00f6kyo \u6771\u4eac.dll"})
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kSharedDlls, (kFolder + name).c_str());
        ClearFailureSummary();
    }

    String Entry(const wchar_t* name, const char* marker) const
    {
        String entry = NarrowPath(String((kFolder + name).c_str()));
        entry.Append(marker);
        return entry;
    }
};

TEST_F(SharedFileCountsTest, EveryMarkerCountsThePathAndStaysInTheRecord)
{
    struct Case {
        const wchar_t* name;
        const char* marker;
    };
    const Case cases[] = {{L"\\plain.dll", ""},
                          {L"\\server.dll", "^"},
                          {L"\\types.tlb", "\xA9"},
                          {L"\\kept.dll", " "},
                          {L"\\T\u00f6kyo \u6771\u4eac.dll", ""}};
    Array<String> list;
    std::string expected;
    for (const Case& c : cases) {
        list.AddCopy(Entry(c.name, c.marker));
        expected += (expected.empty() ? "\"" : ";\"") + std::string(Entry(c.name, c.marker).Data()) + "\"";
    }

    const String recorded = CountSharedFiles(list, String());

    EXPECT_EQ(std::string(recorded.Data()), expected);
    for (const Case& c : cases)
        EXPECT_EQ(Count(kFolder + c.name), 1) << std::wstring(c.name);
    EXPECT_FALSE(HasFailures());
}

TEST_F(SharedFileCountsTest, EntriesListedTwiceOrAlreadyRecordedAreCountedOnce)
{
    Array<String> list;
    list.AddCopy(Entry(L"\\plain.dll", ""));
    list.AddCopy(Entry(L"\\plain.dll", ""));
    list.AddCopy(Entry(L"\\server.dll", "^"));
    const String first = CountSharedFiles(list, String());
    EXPECT_EQ(Count(kFolder + L"\\plain.dll"), 1);

    // A reinstallation over the first: its recorded entries hold their
    // reference already, a new entry takes one.
    list.AddCopy(Entry(L"\\kept.dll", " "));
    const String second = CountSharedFiles(list, first);

    EXPECT_EQ(Count(kFolder + L"\\plain.dll"), 1);
    EXPECT_EQ(Count(kFolder + L"\\server.dll"), 1);
    EXPECT_EQ(Count(kFolder + L"\\kept.dll"), 1);
    EXPECT_EQ(std::string(second.Data()),
              std::string(first.Data()) + ";\"" + Entry(L"\\kept.dll", " ").Data() + "\"");
}

}  // namespace
