/*
 * Sets up the process and sends it into either uninstallation or installation. The program name
 * and the crash and fatal error handlers come first, so that later steps can report their
 * failures. The command line then fills the shared startup settings, which decide the mode.
 * Uninstall mode ends the process by itself; otherwise the engine opens its own executable as the
 * archive, reads the script and starts the sequence.
 */
#include "engine/Startup.h"

#include "core/Fatal.h"
#include "core/String.h"
#include "crash/CrashHandler.h"
#include "crash/InstallerCrashRoutine.h"
#include "engine/CommandLine.h"
#include "engine/FatalDisplay.h"
#include "engine/InstallationSequence.h"
#include "engine/InstallerBackground.h"
#include "engine/NotificationRequest.h"
#include "session/Archive.h"
#include "session/ExitRoutine.h"
#include "session/InstallSettings.h"
#include "session/ScriptSettings.h"
#include "session/ScriptText.h"
#include "session/StartupSettings.h"
#include "ui/FatalMessageBox.h"
#include "uninstall/SelfRemoval.h"
#include "uninstall/UninstallerStart.h"

#include <ole2.h>

namespace {

constexpr int kMaxOwnPath = 1023;

// Failures are ignored, and the engine runs on without the privilege. Windows can only enable a
// privilege that the account's token already holds, so this has no effect for an ordinary user.
void EnableTakeOwnershipPrivilege()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return;
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueW(nullptr, L"SeTakeOwnershipPrivilege", &privileges.Privileges[0].Luid))
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
}

// Loads icon resource 1 at the size the given system metrics report, so one function serves both
// the large and the small icon.
HICON LoadEngineIcon(HINSTANCE instance, int widthMetric, int heightMetric)
{
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric),
                                         LR_DEFAULTCOLOR));
}

void StoreOwnPath(StartupSettings& settings)
{
    // The buffer is larger than the longest accepted path, so truncation can be told apart:
    // GetModuleFileNameW then returns the full buffer size, 1025, which is above 1023. The path is
    // dropped and ownPath stays as it was, never cut short.
    wchar_t path[kMaxOwnPath + 2] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, kMaxOwnPath + 2);
    if (length > 0 && length <= kMaxOwnPath)
        settings.ownPath.AssignW(path, static_cast<int>(length));
}

// After a completed removal the record's notification address is called
// and the uninstaller removes itself; exit code 0 whatever the outcome.
[[noreturn]] void RunUninstallMode(const StartupSettings& settings)
{
    if (settings.uninstallProduct.IsEmpty())
        UsageError(L"Product name required");
    RecordedProduct product;
    if (RunUninstaller(settings, product)) {
        RequestNotification(MarkedOfWide(product.notifyUrl), MarkedOfWide(product.displayVersion));
        StartSelfRemoval(product.installLocation, product.uninstallSubdir);
    }
    // The exit routine waits for the notification started above, so the request is not cut off by
    // the end of the process.
    ExitEngine(0);
}

}  // namespace

void RunEngine(HINSTANCE instance)
{
    StartupSettings& settings = Startup();
    settings.engineTitle.Assign("Palisade Setup");
    settings.engineTitleW.AssignW(L"Palisade Setup");
    SetProgramName("Palisade Setup");
    InstallCrashHandler(InstallerCrashRoutine);
    InstallFatalMessageBoxes();

    OleInitialize(nullptr);
    EnableTakeOwnershipPrivilege();
    SetFatalMessageHandler(ShowFatalErrorAndExit);
    SetWideFatalMessageHandler(ShowWideFatalErrorAndExit);

    settings.instance = instance;
    settings.largeIcon = LoadEngineIcon(instance, SM_CXICON, SM_CYICON);
    settings.smallIcon = LoadEngineIcon(instance, SM_CXSMICON, SM_CYSMICON);

    String error;
    if (!ParseCommandLine(GetCommandLineW(), settings, error))
        UsageError(error.DataW());

    // Does not return, so an uninstaller never reaches the archive steps below.
    if (settings.uninstallMode)
        RunUninstallMode(settings);

    // Must run before the archive is opened, which takes its path from here.
    StoreOwnPath(settings);
    Archive().Open(settings.ownPath, GetModuleHandleW(nullptr));
    // The callback lets ReadScript show the background itself; its reference to the settings is
    // good for the duration of this call. The background is completed only once the script has
    // been read.
    ReadScript(Archive(), settings, Installation(),
               [&] { ShowInstallerBackground(settings, Installation()); });
    CompleteInstallerBackground(Installation());
    RunInstallation();
}
