// The previous installation as the Uninstall key or the script's fallback
// value records it, read from the real registry.
#include "engine/PreInstallChecks.h"
#include "format/ProductFlags.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "session/UninstallList.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// The last part has to equal the uninstallKeyName that SetUp assigns, or the checks would look
// under another key.
const wchar_t kUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PreviousInstallationTest";
const wchar_t kFallbackKey[] = L"Software\\Palisade Tests\\PreviousInstallationTest";
// The same place as kFallbackKey in the script's notation: the root is shortened to HKCU and the
// last part, "Location", is the value's name, not a key.
const char kFallbackValuePath[] = "HKCU\\Software\\Palisade Tests\\PreviousInstallationTest\\Location";

// Creates the key if it is missing. A failed ASSERT_EQ leaves only this helper; the test that
// called it goes on.
void WriteValue(HKEY root, const wchar_t* key, const wchar_t* name, const std::wstring& data)
{
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr), ERROR_SUCCESS);
    // The size is in bytes and includes the terminating zero, as REG_SZ requires: "1.5" is stored
    // as (3 + 1) * 2 = 8 bytes.
    RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

std::wstring Wide(const String& text)
{
    return std::wstring(text.DataW(), text.LengthW());
}

class PreviousInstallation : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        // GetTempPathW ends its result with a backslash, so the name can follow directly.
        folder_ = std::wstring(temp) + L"PreviousInstallationTest";
        CreateDirectoryW(folder_.c_str(), nullptr);
        // The sequence state, the uninstall list and the settings are shared by the whole process,
        // so each test starts by resetting them.
        Sequence() = SequenceState();
        ClearUninstallFileList();
        InstallSettings& settings = Installation();
        settings.script = format::Script();
        // The lookup takes place only with this bit, so it is on by default and one test clears
        // it.
        settings.script.productFlags = format::product_flag::KeepsUninstallRecord;
        settings.productFlags2 = 0;
        settings.uninstallKeyName = String("PreviousInstallationTest");
    }

    void TearDown() override
    {
        // Not every test writes both keys; deleting a missing one just returns an error, which is
        // ignored here.
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kUninstallKey);
        RegDeleteTreeW(HKEY_CURRENT_USER, kFallbackKey);
        RemoveDirectoryW(folder_.c_str());
        Installation().script = format::Script();
        Installation().productFlags2 = 0;
    }

    std::wstring folder_;
};

TEST_F(PreviousInstallation, UninstallKeyGivesLocationVersionAndNames)
{
    WriteValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", folder_);
    WriteValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayVersion", L"1.5");
    WriteValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"SharedFiles", L"Shared");
    WriteValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"ProductStartMenu", L"Old Menu");
    // A second, different location: the fallback is set up as well, and the Uninstall key must win
    // over it.
    WriteValue(HKEY_CURRENT_USER, kFallbackKey, L"Location", L"C:\\elsewhere");
    Installation().script.previousLocationValue = kFallbackValuePath;
    RunPreInstallChecks();
    const SequenceState& sequence = Sequence();
    EXPECT_EQ(Wide(sequence.previousLocation), folder_);
    EXPECT_TRUE(sequence.previousInstallationFound);
    EXPECT_STREQ(sequence.oldVersion.Data(), "1.5");
    EXPECT_EQ(Wide(sequence.previousSharedFiles), L"Shared");
    EXPECT_EQ(Wide(sequence.previousStartMenu), L"Old Menu");
}

TEST_F(PreviousInstallation, FallbackValueStandsInForAnEmptyLocation)
{
    // The value exists but is empty, which counts the same as having no location.
    WriteValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", L"");
    WriteValue(HKEY_CURRENT_USER, kFallbackKey, L"Location", folder_);
    Installation().script.previousLocationValue = kFallbackValuePath;
    RunPreInstallChecks();
    EXPECT_EQ(Wide(Sequence().previousLocation), folder_);
    EXPECT_TRUE(Sequence().previousInstallationFound);
    // RemoveLocationValue is not set, so using the fallback enters nothing for uninstalling.
    EXPECT_STREQ(UninstallFileList().Data(), "");
}

TEST_F(PreviousInstallation, FallbackValueIsListedForRemovalOnRequest)
{
    // The registry value itself is never written here: the entry depends on the script's path and
    // the flag, not on a location being found.
    Installation().script.previousLocationValue = kFallbackValuePath;
    Installation().productFlags2 = format::product_flag2::RemoveLocationValue;
    RunPreInstallChecks();
    EXPECT_STREQ(UninstallFileList().Data(),
                 "!\\HKCU\\Software\\Palisade Tests\\PreviousInstallationTest\\Location\r\n");
}

TEST_F(PreviousInstallation, MissingFolderIsNoPreviousInstallation)
{
    WriteValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", folder_ + L"\\gone");
    RunPreInstallChecks();
    // The recorded path is kept as it was read; only the found flag tells that its folder is gone.
    EXPECT_EQ(Wide(Sequence().previousLocation), folder_ + L"\\gone");
    EXPECT_FALSE(Sequence().previousInstallationFound);
}

TEST_F(PreviousInstallation, NothingIsLookedUpWithoutAnUninstallRecord)
{
    WriteValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", folder_);
    // The key is in place and names an existing folder, so the empty result comes from the cleared
    // flags alone.
    Installation().script.productFlags = 0;
    RunPreInstallChecks();
    EXPECT_TRUE(Sequence().previousLocation.IsEmpty());
    EXPECT_FALSE(Sequence().previousInstallationFound);
}

}  // namespace
