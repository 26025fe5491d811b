// Folder rights of a crafted installer run under Wine (ProductFlags bit 50):
// the installation folder's DACL read back, and the log's outcome.
#include "tests/e2e/ProductInstallation.h"

#include "format/ProductFlags.h"

#include <gtest/gtest.h>

#include <aclapi.h>

#include <string>

namespace {

constexpr DWORD kModify = 0x1301BF;  // read, write, execute, delete

struct GrantedRights {
    bool read = false;
    DWORD users = 0;
    BYTE usersFlags = 0;
    DWORD everyone = 0;
};

GrantedRights RightsOf(const std::wstring& folder)
{
    GrantedRights rights;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return rights;
    rights.read = dacl != nullptr;
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&ace)) ||
            ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        if (IsWellKnownSid(&ace->SidStart, WinBuiltinUsersSid)) {
            rights.users |= ace->Mask;
            rights.usersFlags |= ace->Header.AceFlags;
        } else if (IsWellKnownSid(&ace->SidStart, WinWorldSid)) {
            rights.everyone |= ace->Mask;
        }
    }
    LocalFree(descriptor);
    return rights;
}

// Whether this system keeps a DACL written to a folder (Wine built without
// extended-attribute support keeps only the Unix mode bits).
bool KeepsFolderDacls(const std::wstring& folder)
{
    CreateDirectoryW(folder.c_str(), nullptr);
    BYTE users[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof(users);
    CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &size);
    EXPLICIT_ACCESSW access = {};
    access.grfAccessPermissions = FILE_GENERIC_READ;
    access.grfAccessMode = GRANT_ACCESS;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.ptstrName = reinterpret_cast<wchar_t*>(users);
    PACL acl = nullptr;
    SetEntriesInAclW(1, &access, nullptr, &acl);
    SetNamedSecurityInfoW(const_cast<wchar_t*>(folder.c_str()), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                          nullptr, nullptr, acl, nullptr);
    LocalFree(acl);
    return RightsOf(folder).users != 0;
}

class FolderRights : public ProductInstallation {};

TEST_F(FolderRights, UsersGetInheritedModifyRightsAndEveryoneNothingMore)
{
    contents_.script.productFlags |=
        format::product_flag::GrantDirectoryRights | format::product_flag::AlwaysWriteInstallLog;
    // Files in sub-folders of a folder whose name holds ";" do not install
    // yet (a separate fault of the file installer), so this name has none.
    const std::wstring app = Path(L"Ĳssel Café 東京 & %^()!' app");
    const std::wstring plain = Path(L"plain");
    CreateDirectoryW(plain.c_str(), nullptr);
    const GrantedRights before = RightsOf(plain);
    EXPECT_EQ(Run(L"/a /d:\"" + app + L"\"").exitCode, 1u);
    ExpectInstalledIn(app);

    const std::string log = ReadText(app + L"\\Install.LOG");
    EXPECT_NE(log.find("Granting rights to directory \"" + Ansi(app) + "\"...OK\r\n"), std::string::npos)
        << log;

    const GrantedRights after = RightsOf(app);
    ASSERT_TRUE(after.read);
    EXPECT_EQ(after.everyone, before.everyone);
    if (!KeepsFolderDacls(Path(L"probe"))) {
        RecordProperty("users_rights", "not kept by this system's file security");
        GTEST_SKIP() << "this Wine keeps no DACL written to a folder; the Users entry cannot be read back";
    }
    EXPECT_EQ(after.users & kModify, kModify);
    EXPECT_EQ(after.users & (WRITE_DAC | WRITE_OWNER), 0u);
    EXPECT_EQ(after.usersFlags & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE),
              OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    const GrantedRights file = RightsOf(app + L"\\data\\program.bin");
    EXPECT_EQ(file.users & kModify, kModify);
}

}  // namespace
