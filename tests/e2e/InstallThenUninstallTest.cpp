// A product installed with /a and removed again through the command its
// Uninstall key records: nothing of it is left, and the uninstaller has
// removed itself.
#include "format/Codes.h"
#include "tests/e2e/ProductInstallation.h"
#include "tests/support/RegistryValue.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class InstallThenUninstall : public ProductInstallation {
protected:
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, MachineKey().c_str());
        ProductInstallation::TearDown();
    }

    // A key of the product's own registry list.
    std::wstring MachineKey() const { return kTestKeyRoot + name_; }
};

TEST_F(InstallThenUninstall, LeavesNothingOfTheProduct)
{
    contents_.script.productFlags |= format::product_flag::KeepsUninstallRecord;
    contents_.script.uninstallSubdir = "Uninstall";
    const std::wstring machineKey = MachineKey();
    contents_.script.registryEntries =
        "\\HKLM\\" + std::string(machineKey.begin(), machineKey.end()) + ",Version,1,%Version%,,1";
    const std::wstring app = Path(L"app");
    const ProgramResult install = Run(L"/a /d:\"" + app + L"\"");
    ASSERT_EQ(install.exitCode, 1u);
    ASSERT_TRUE(Exists(app + L"\\readme.txt"));
    ASSERT_TRUE(Exists(app + L"\\Uninstall\\Uninstall.DAT"));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, MachineKey(), L"Version").Text(), L"2.0");

    const std::wstring quiet =
        ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallKey(), L"QuietUninstallString").Text();
    ASSERT_NE(quiet.find(L"/a /u:\""), std::wstring::npos) << quiet;
    const ProgramResult uninstall = RunProgram(quiet);
    ASSERT_TRUE(uninstall.started);
    EXPECT_EQ(uninstall.exitCode, 0u);

    // The uninstaller's own folder goes a moment after it ended: its batch
    // waits three seconds, and a busy machine makes Wine's command
    // interpreter slow to start.
    for (int i = 0; i < 300 && Exists(app); ++i)
        Sleep(100);
    EXPECT_FALSE(Exists(app));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallKey(), L"DisplayName").type,
              static_cast<DWORD>(REG_NONE));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, MachineKey(), L"Version").type,
              static_cast<DWORD>(REG_NONE));
}

}  // namespace
