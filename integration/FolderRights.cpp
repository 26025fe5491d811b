/*
 * Adds a modify entry for the built-in Users group to a folder's access list and logs the outcome.
 * Ownership is taken first; then the current list is read, merged with the new entry and written
 * back, so the entry joins the list instead of replacing it. The work runs inside a guard, so a
 * processor fault also ends up as a logged result code and control returns to the caller.
 */
#include "integration/FolderRights.h"

#include "core/FileErrors.h"
#include "core/Win32.h"
#include "integration/GuardedStep.h"
#include "integration/TokenPrivilege.h"
#include "session/InstallLog.h"
#include "session/ScriptText.h"

#include <aclapi.h>

namespace {

constexpr unsigned long kSidNotBuilt = 1319;
constexpr unsigned long kCrashed = 1124;
constexpr DWORD kModifyRights = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;

// The user of the process token becomes the owner, so that the folder's
// permissions can be written whatever they were.
void TakeOwnership(const String& folderW)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return;
    BYTE buffer[256];
    DWORD size = 0;
    // The SID that TOKEN_USER points to lies in the same buffer, so the buffer has to last until
    // the owner has been set.
    if (GetTokenInformation(token, TokenUser, buffer, sizeof(buffer), &size)) {
        // Taking ownership needs no write access to the folder while this privilege is on, so both
        // objects live until the call below returns. Its result is not checked: the later read and
        // write of the access list return their own codes.
        TokenPrivilege takeOwnership(L"SeTakeOwnershipPrivilege");
        TokenPrivilege restore(L"SeRestorePrivilege");
        SetNamedSecurityInfoW(const_cast<wchar_t*>(folderW.DataW()), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION, reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid,
                              nullptr, nullptr, nullptr);
    }
    CloseHandle(token);
}

unsigned long GrantUsersModify(const String& folderW)
{
    if (GetFileAttributesW(folderW.DataW()) == INVALID_FILE_ATTRIBUTES)
        return ERROR_PATH_NOT_FOUND;
    TakeOwnership(folderW);

    wchar_t* path = const_cast<wchar_t*>(folderW.DataW());
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    unsigned long result = GetNamedSecurityInfoW(path, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                                 nullptr, &dacl, nullptr, &descriptor);
    if (result != ERROR_SUCCESS)
        return result;
    PACL merged = nullptr;
    result = WithUsersModifyEntry(dacl, &merged);
    if (result == ERROR_SUCCESS)
        result = SetNamedSecurityInfoW(path, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                       merged, nullptr);
    // The old list is part of the descriptor block, so the descriptor is freed only after the
    // merge and the write. After a failed merge this pointer is still null, which LocalFree
    // accepts.
    LocalFree(merged);
    LocalFree(descriptor);
    return result;
}

}  // namespace

unsigned long WithUsersModifyEntry(PACL dacl, PACL* merged)
{
    BYTE users[SECURITY_MAX_SID_SIZE];
    DWORD usersSize = sizeof(users);
    if (!CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &usersSize))
        return kSidNotBuilt;
    EXPLICIT_ACCESSW access = {};
    access.grfAccessPermissions = kModifyRights;
    // Adds to rights the group already holds, where SET_ACCESS would replace them.
    access.grfAccessMode = GRANT_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_GROUP;
    access.Trustee.ptstrName = reinterpret_cast<wchar_t*>(users);
    return SetEntriesInAclW(1, &access, dacl, merged);
}

unsigned long GrantFolderRights(const String& folderW)
{
    String line;
    line.AppendAll("Granting rights to directory \"", AnsiOfWide(folderW).Data(), "\"...", nullptr);
    LogText(line.Data());
    // Keeps this value when the step faults, because the assignment in the lambda is then not
    // reached.
    unsigned long result = kCrashed;
    auto grant = [&] { result = GrantUsersModify(folderW); };
    RunGuarded(grant, nullptr);
    if (result == ERROR_SUCCESS) {
        LogText("OK\r\n");
    } else {
        line.Format("FAILED code %d: %s\r\n\r\n", static_cast<int>(result), SystemErrorText(result).Data());
        LogText(line.Data());
    }
    return result;
}
