/*
 * Switches one privilege of the process token on in the constructor and off in the destructor.
 * Both go through Adjust, which opens the token afresh for each change and closes it on return.
 */
#include "integration/TokenPrivilege.h"

#include "core/Win32.h"

namespace {

class ProcessToken {
public:
    explicit ProcessToken(DWORD access)
    {
        if (!OpenProcessToken(GetCurrentProcess(), access, &handle_))
            handle_ = nullptr;
    }
    ~ProcessToken()
    {
        if (handle_)
            CloseHandle(handle_);
    }
    ProcessToken(const ProcessToken&) = delete;
    ProcessToken& operator=(const ProcessToken&) = delete;

    HANDLE Handle() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

}  // namespace

// Only the pointer is kept, so the name must outlive the object: the destructor looks it up again.
TokenPrivilege::TokenPrivilege(const wchar_t* name) : name_(name)
{
    enabled_ = Adjust(true);
}

TokenPrivilege::~TokenPrivilege()
{
    if (enabled_) {
        // Keeps the error of the call made under the privilege readable after this object is gone.
        const DWORD error = GetLastError();
        Adjust(false);
        SetLastError(error);
    }
}

bool TokenPrivilege::Adjust(bool enable)
{
    ProcessToken token(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY);
    TOKEN_PRIVILEGES privileges = {};
    if (!token.Handle() || !LookupPrivilegeValueW(nullptr, name_, &privileges.Privileges[0].Luid))
        return false;
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    // Success with ERROR_NOT_ALL_ASSIGNED means the token lacks the privilege.
    return AdjustTokenPrivileges(token.Handle(), FALSE, &privileges, 0, nullptr, nullptr) &&
           GetLastError() == ERROR_SUCCESS;
}
