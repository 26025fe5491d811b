/*
 * Builds an access list of five well-known accounts and hands it to COM as part of the
 * process-wide security descriptor. InitializeComSecurity owns the table of accounts and the
 * list's memory, while SetSecurity fills in both and makes the COM call. The first step that fails
 * leaves its text in the caller's string and ends the work. COM must already be initialised, and
 * CoInitializeSecurity succeeds at most once per process, so a second run reports an error.
 */
#include "integration/ComSecurity.h"

#include "core/FileErrors.h"
#include "core/Win32.h"

#include <aclapi.h>
#include <objbase.h>

namespace {

constexpr DWORD kComExecuteRights = 3;   // COM_RIGHTS_EXECUTE | COM_RIGHTS_EXECUTE_LOCAL
constexpr DWORD kCapabilities = 0x3000;  // EOAC_DISABLE_AAA | EOAC_NO_CUSTOM_MARSHAL

// One account that may call in. Its SID is built in place, and failure is the text reported when
// that does not succeed.
struct CallerSid {
    WELL_KNOWN_SID_TYPE type;
    const char* failure;
    BYTE sid[SECURITY_MAX_SID_SIZE];
};

bool Fail(String& failure, const char* text)
{
    failure.Assign(text);
    return false;
}

bool SetSecurity(CallerSid* callers, int count, PACL& acl, String& failure)
{
    // There are five slots, so count must not exceed 5; a longer table of callers needs a larger
    // array here.
    EXPLICIT_ACCESSW access[5] = {};
    for (int i = 0; i < count; ++i) {
        // Set afresh for each account, because CreateWellKnownSid overwrites it with the length it
        // used.
        DWORD size = SECURITY_MAX_SID_SIZE;
        if (!CreateWellKnownSid(callers[i].type, nullptr, callers[i].sid, &size))
            return Fail(failure, callers[i].failure);
        access[i].grfAccessPermissions = kComExecuteRights;
        access[i].grfAccessMode = SET_ACCESS;
        access[i].grfInheritance = NO_INHERITANCE;
        access[i].Trustee.TrusteeForm = TRUSTEE_IS_SID;
        access[i].Trustee.TrusteeType = TRUSTEE_IS_GROUP;
        access[i].Trustee.ptstrName = reinterpret_cast<wchar_t*>(callers[i].sid);
    }
    if (SetEntriesInAclW(static_cast<ULONG>(count), access, nullptr, &acl) != ERROR_SUCCESS)
        return Fail(failure, "Unable to create ACL.");

    // The descriptor only points at the SIDs and the list, so both must stay valid until
    // CoInitializeSecurity has returned.
    SECURITY_DESCRIPTOR descriptor;
    // The first entry becomes owner and group, so the administrators must stay at the head of the
    // table.
    PSID administrators = callers[0].sid;
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION))
        return Fail(failure, "Unable to create security descriptor.");
    if (!SetSecurityDescriptorOwner(&descriptor, administrators, FALSE))
        return Fail(failure, "Unable to set owner.");
    if (!SetSecurityDescriptorGroup(&descriptor, administrators, FALSE))
        return Fail(failure, "Unable to set group.");
    if (!SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE))
        return Fail(failure, "Unable to set ACL.");
    const HRESULT result =
        CoInitializeSecurity(&descriptor, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_PKT_PRIVACY,
                             RPC_C_IMP_LEVEL_IDENTIFY, nullptr, kCapabilities, nullptr);
    if (FAILED(result)) {
        failure.Format("Error 0x%08X: %s", static_cast<unsigned>(result),
                       SystemErrorText(static_cast<unsigned long>(result)).Data());
        return false;
    }
    return true;
}

}  // namespace

bool InitializeComSecurity(String& failure)
{
    CallerSid callers[] = {
        {WinBuiltinAdministratorsSid, "Unable to create admin SID.", {}},
        {WinLocalServiceSid, "Unable to create local service SID.", {}},
        {WinNetworkServiceSid, "Unable to create network service SID.", {}},
        {WinSelfSid, "Unable to create self SID.", {}},
        {WinLocalSystemSid, "Unable to create local system SID.", {}},
    };
    PACL acl = nullptr;
    const bool set = SetSecurity(callers, 5, acl, failure);
    // SetEntriesInAclW allocated the list. After an earlier failure the pointer is still null,
    // which LocalFree accepts.
    LocalFree(acl);
    return set;
}
