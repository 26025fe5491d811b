/*
 * Ends the session or suspends the machine. ShutdownRequestFor only maps kind, options and Windows
 * version to a request and calls nothing in the system. Shutdown refuses an unsupported request,
 * then asks for the shutdown privilege and carries the request out through ExitWindowsEx or the
 * power library.
 */
#include "integration/Shutdown.h"

#include "core/DynamicLibrary.h"
#include "core/Win32.h"
#include "integration/TokenPrivilege.h"

namespace {

constexpr unsigned kRestartApps = 0x40;  // EWX_RESTARTAPPS, Windows Vista and later

using SetSuspendStateFunction = BOOLEAN(WINAPI*)(BOOLEAN hibernate, BOOLEAN force, BOOLEAN disableWakeEvents);

class PowerLibrary final : public DynamicLibrary {
public:
    PowerLibrary() : DynamicLibrary(LibraryFromSystemFolder) {}
    const wchar_t* FileName() const override { return L"powrprof.dll"; }

    // Filled by LazyProc; it may be called only after that has succeeded.
    SetSuspendStateFunction setSuspendState = nullptr;
};

PowerLibrary& Power()
{
    static PowerLibrary library;
    return library;
}

bool SetSuspendState(const ShutdownRequest& request)
{
    PowerLibrary& power = Power();
    if (!power.LazyProc("SetSuspendState", power.setSuspendState)) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return false;
    }
    return power.setSuspendState(request.hibernate, request.force, request.disableWakeEvents) != 0;
}

}  // namespace

ShutdownRequest ShutdownRequestFor(int kind, unsigned options, const OsVersionRecord& os)
{
    ShutdownRequest request;
    const bool force = (options & ShutdownForce) != 0;
    unsigned session;
    switch (kind) {
    case ShutdownHalt:
        session = EWX_SHUTDOWN;
        break;
    case ShutdownPowerOff:
        session = EWX_POWEROFF;
        break;
    case ShutdownRestart:
        session = EWX_REBOOT;
        break;
    case ShutdownLogOff:
        session = EWX_LOGOFF;
        break;
    case ShutdownRestartApps:
        // Windows XP, version 5.1, gets a plain restart, while Vista, version 6.0, gets 0x40.
        session = os.platformId == kPlatformNt && os.major > 5 ? kRestartApps : EWX_REBOOT;
        break;
    case ShutdownSuspend:
    case ShutdownHibernate:
        // These kinds go through another function, so they fill their own fields and return before
        // any exit flags are built.
        request.method = ShutdownRequest::SuspendState;
        request.hibernate = kind == ShutdownHibernate;
        request.force = force;
        request.disableWakeEvents = (options & ShutdownDisableWakeEvents) != 0;
        return request;
    // An unknown kind returns the request as constructed, and Shutdown relies on that reading as
    // Unsupported.
    default:
        return request;
    }
    request.method = ShutdownRequest::EndSession;
    // A restart gives 2 | 4 = 6 when forced and 2 | 0x10 = 0x12 otherwise, which ends only
    // programs that no longer respond.
    request.exitFlags = session | (force ? EWX_FORCE : EWX_FORCEIFHUNG);
    return request;
}

bool Shutdown(int kind, unsigned options, unsigned long reason)
{
    const ShutdownRequest request = ShutdownRequestFor(kind, options, OsVersion());
    if (request.method == ShutdownRequest::Unsupported) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // A named object, so that it lives until the call in either return statement has finished.
    TokenPrivilege privilege(L"SeShutdownPrivilege");
    if (request.method == ShutdownRequest::SuspendState)
        return SetSuspendState(request);
    // True means that the shutdown has been started, not that it is complete.
    return ExitWindowsEx(request.exitFlags, reason) != 0;
}
