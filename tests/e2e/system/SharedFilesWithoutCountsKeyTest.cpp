// A fresh Windows installation may lack the SharedDLLs key: nothing is
// counted then, the installation says so, and the uninstallation is clean.
// In the prefix of the system-state tests, since the key is removed.
#include "tests/e2e/SharedFileProducts.h"

namespace {

TEST_F(SharedFileCounts, WithoutTheCountsKeyNothingIsCountedAndTheUninstallIsClean)
{
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kSharedDlls);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kSharedDlls);
    HKEY absent = nullptr;
    ASSERT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_READ, &absent), ERROR_SUCCESS);
    contents_.script.productFlags |= format::product_flag::AlwaysWriteInstallLog;

    const std::wstring ours = Install(L"Ours", {"common.dll"});
    const std::string log = ReadText(Path(L"Ours\\Install.LOG"));
    EXPECT_NE(log.find("Registry error: unable to increment shared file reference counts."),
              std::string::npos)
        << log;
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, kUninstallRoot + name_ + L"Ours", L"SharedFiles").type,
              static_cast<DWORD>(REG_NONE));

    Uninstall(ours, L"Ours");
    CreateCountsKey();
}

}  // namespace
