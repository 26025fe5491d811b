// Ending the Windows session: shut down, power off, restart, log off,
// suspend or hibernate.
#pragma once

#include "core/OsVersion.h"

// `ShutdownKind`.
constexpr int ShutdownHalt = 0;
constexpr int ShutdownPowerOff = 1;
constexpr int ShutdownRestart = 2;
constexpr int ShutdownLogOff = 3;
constexpr int ShutdownSuspend = 4;
constexpr int ShutdownHibernate = 5;
constexpr int ShutdownRestartApps = 6;  // restart and reopen the registered applications

// Options. For the session kinds force means EWX_FORCE instead of
// EWX_FORCEIFHUNG; for suspend and hibernate both go to SetSuspendState.
constexpr unsigned ShutdownForce = 0x1;
constexpr unsigned ShutdownDisableWakeEvents = 0x2;

// What one kind asks of the system.
struct ShutdownRequest {
    enum Method { Unsupported, EndSession, SuspendState } method = Unsupported;
    unsigned exitFlags = 0;  // EndSession: the ExitWindowsEx flags
    bool hibernate = false;  // SuspendState: its three arguments
    bool force = false;
    bool disableWakeEvents = false;
};

ShutdownRequest ShutdownRequestFor(int kind, unsigned options, const OsVersionRecord& os);

// With SeShutdownPrivilege enabled for the call; reason is the
// ExitWindowsEx reason code. Kinds 4 and 5 fail with error 120 when
// "powrprof.dll" has no SetSuspendState; other kinds fail with error 87.
bool Shutdown(int kind, unsigned options, unsigned long reason);
