/*
 * Checks how modify rights for the Users group are merged into an access list and then granted on
 * a real folder. The first test works on lists in memory: it builds one, merges it and walks the
 * resulting entries. The other two call GrantFolderRights with a missing and an existing folder
 * and compare the returned codes.
 */
#include "integration/FolderRights.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <aclapi.h>

namespace {

constexpr DWORD kModify = 0x1301BF;  // read, write, execute, delete

// SidStart is the first DWORD of the SID stored inside the entry, so its address serves as the SID
// pointer. The cast is there because the API takes a non-const pointer.
bool IsSid(const ACCESS_ALLOWED_ACE* ace, WELL_KNOWN_SID_TYPE type)
{
    return IsWellKnownSid(const_cast<DWORD*>(&ace->SidStart), type) != FALSE;
}

// An existing DACL: Everyone may read.
PACL EveryoneReads()
{
    BYTE everyone[SECURITY_MAX_SID_SIZE];
    // Goes in as the capacity of the buffer and comes back as the length used.
    DWORD size = sizeof(everyone);
    CreateWellKnownSid(WinWorldSid, nullptr, everyone, &size);
    EXPLICIT_ACCESSW access = {};
    access.grfAccessPermissions = FILE_GENERIC_READ;
    access.grfAccessMode = SET_ACCESS;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.ptstrName = reinterpret_cast<wchar_t*>(everyone);
    PACL acl = nullptr;
    // With no old list given, the new one holds just this entry. The API allocates it, and the
    // caller has to release it with LocalFree.
    SetEntriesInAclW(1, &access, nullptr, &acl);
    return acl;
}

TEST(FolderRights, UsersGainInheritedModifyRightsAndNothingElseChanges)
{
    PACL existing = EveryoneReads();
    PACL merged = nullptr;
    ASSERT_EQ(WithUsersModifyEntry(existing, &merged), 0u);
    ASSERT_NE(merged, nullptr);
    int users = 0;
    int everyone = 0;
    for (DWORD i = 0; i < merged->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        ASSERT_TRUE(GetAce(merged, i, reinterpret_cast<void**>(&ace)));
        EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        if (IsSid(ace, WinBuiltinUsersSid)) {
            ++users;
            EXPECT_EQ(ace->Mask, kModify);
            EXPECT_EQ(ace->Mask & (WRITE_DAC | WRITE_OWNER | GENERIC_ALL), 0u);
            // Both bits must be set, so that files as well as subfolders inherit the entry.
            EXPECT_EQ(ace->Header.AceFlags & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE),
                      OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
        } else if (IsSid(ace, WinWorldSid)) {
            ++everyone;
            EXPECT_EQ(ace->Mask, static_cast<DWORD>(FILE_GENERIC_READ));
        }
    }
    EXPECT_EQ(users, 1);
    EXPECT_EQ(everyone, 1);
    // Two entries in all: the one that was there and the new one, with nothing else added.
    EXPECT_EQ(merged->AceCount, 2);
    LocalFree(merged);
    LocalFree(existing);
}

TEST(FolderRights, AMissingFolderGivesCodeThree)
{
    EXPECT_EQ(GrantFolderRights(String(L"C:\\Palisade missing folder Ĳssel Café 東京")), 3u);
}

TEST(FolderRights, AnExistingFolderIsGranted)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // Mixes letters of several scripts with characters special to a command shell, so a path
    // squeezed through one code page or an unquoted command line would miss the folder.
    const std::wstring folder = std::wstring(temp) + L"Palisade rights Ĳssel Café 東京 & %^()!';";
    CreateDirectoryW(folder.c_str(), nullptr);
    EXPECT_EQ(GrantFolderRights(String(folder.c_str())), 0u);
    RemoveDirectoryW(folder.c_str());
}

}  // namespace
