/*
 * Requests a notification address in the background and chooses that address from what the
 * sequence has found. The running request is kept in one file-wide pointer. JoinRequest waits on
 * it and releases it, both as a step of the exit routine and before a further request is started.
 */
#include "engine/NotificationRequest.h"

#include "core/Win32.h"
#include "net/BackgroundCall.h"
#include "net/UrlFetch.h"
#include "session/ExitRoutine.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "session/StartupSettings.h"
#include "session/Variables.h"

namespace {

constexpr int kNotificationFetch = FetchNoUi | FetchReload | FetchNoCacheWrite;
constexpr std::uint32_t kNotificationTimeoutMs = 10000;

// Null while no request is outstanding; otherwise a reference that JoinRequest must release.
Thread* g_request = nullptr;

// The exit routine's step: the process ends only after the request.
void JoinRequest()
{
    // The pointer is cleared after the release, so a repeated call does nothing.
    if (!g_request)
        return;
    g_request->Wait();
    g_request->Release();
    g_request = nullptr;
}

}  // namespace

// The firewall exception for the installer's own executable joins this
// request with the firewall component.
void RequestNotification(const String& address, const String& version)
{
    if (address.IsEmpty())
        return;
    StartInternet(Startup().engineTitleW.DataW());
    String marked = address;
    ReplaceVersionInAddress(marked, version);
    const String wide = WideOfMarked(marked);
    String url;
    String::WideToMulti(wide.DataW(), wide.LengthW(), url, CP_UTF8);
    // Waits for an earlier request first; overwriting the pointer would lose its thread, and the
    // exit step could no longer join it.
    JoinRequest();
    g_request = StartBackgroundCall(url, kNotificationFetch, kNotificationTimeoutMs);
    SetExitStep(ExitStep::JoinNotification, JoinRequest);
}

String InstallationNotificationAddress()
{
    const format::Script& script = Installation().script;
    const SequenceState& sequence = Sequence();
    // Upgrade and downgrade are tested first, so a run that also has previousInstallationFound set
    // uses their address and not the reinstallation one.
    if (sequence.upgrade)
        return Narrow(script.notifyUpgradeUrl);
    if (sequence.downgrade)
        return Narrow(script.notifyDowngradeUrl);
    if (sequence.previousInstallationFound)
        return Narrow(script.notifyReinstallUrl);
    return Narrow(script.notifyInstallUrl);
}
