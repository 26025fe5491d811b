/*
 * Dispatches component registration at two moments of an installation. RegisterWrittenComponent
 * handles a single file just written, by its kind, while RegisterComponentsAfterFiles works
 * through the installation lists once the files are in place. COM servers and type libraries share
 * RegisterLogged, which wraps each registration in a guard and a log entry, so one crash does not
 * keep the next file from its turn.
 */
#include "components/ComponentRegistration.h"

#include "components/Applet.h"
#include "components/ComServer.h"
#include "components/DriverInf.h"
#include "components/FontRegistration.h"
#include "components/MsiPackage.h"
#include "components/RegistrationReport.h"
#include "components/SharedFileCounts.h"
#include "components/TypeLibrary.h"
#include "core/FileErrors.h"
#include "core/Paths.h"
#include "core/Win32.h"
#include "format/ProductFlags.h"
#include "integration/GuardedStep.h"
#include "session/FileKinds.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/InstallationLists.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "ui/ProgressBar.h"
#include "ui/StatusLine.h"

namespace {

constexpr int kRegisteringComponentsStatus = 26;
// Progress reached once shared files have been dealt with, before COM servers start.
constexpr int kCountedProgress = 93;
constexpr int kComponentsProgress = 95;

// Announcement, the guarded registration (true on success, its result text
// appended), the report; a crash leaves "CRASHED!" in the log and the crash
// text in the failure summary.
template <typename Registration>
void RegisterLogged(const char* announcement, const String& path, const char* crashKind,
                    Registration registration)
{
    ShowRegistrationStatus(path);
    String text = String::Formatted(announcement, AnsiOfWide(path).Data());
    // Prepared before the guarded call, because RunGuarded takes the crash text as an argument.
    const String crashText = String::Formatted("Crashed while registering %s %s\r\n", crashKind,
                                               AnsiOfWide(FileNamePartW(path)).Data());
    String result;
    bool registered = false;
    // The registration returns its outcome through captured locals; registered starts as false and
    // result as empty.
    auto step = [&] { registered = registration(result); };
    if (!RunGuarded(step, crashText.Data())) {
        // After a crash the result text is dropped and ReportRegistration is bypassed, as the
        // crash text has already gone to RunGuarded.
        text.Append("CRASHED!\r\n");
        LogText(text.Data());
        return;
    }
    text.Append(result);
    ReportRegistration(text, !registered);
}

void RegisterComServers(const Array<String>& servers)
{
    for (const String& path : servers) {
        RegisterLogged("Registering COM File \"%s\"...", path, "COM file", [&path](String& result) {
            unsigned regsvr32Code = 0;
            const bool registered = RegisterComServer(path, regsvr32Code);
            // The code logged is regsvr32's, and only when the fallback failed too. Printed as
            // signed, 0x80000000 for a regsvr32 that could not start reads -2147483648.
            result = registered ? String("OK\r\n")
                                : String::Formatted("FAILED, code %d\r\n", static_cast<int>(regsvr32Code));
            return registered;
        });
    }
}

void RegisterTypeLibraries(const Array<String>& libraries)
{
    for (const String& path : libraries) {
        RegisterLogged("Registering Type Library \"%s\"...", path, "TLB file", [&path](String& result) {
            const bool registered = RegisterTypeLibrary(path);
            if (registered)
                result = String("OK\r\n");
            else
                result.AppendAll("FAILED\r\n", SystemErrorText(GetLastError()).Data(), "\r\n", nullptr);
            return registered;
        });
    }
}

}  // namespace

// COM servers, type libraries and drivers fall to the default case; they are registered later from
// the installation lists.
void RegisterWrittenComponent(const format::FileRecordFields& record, const String& targetW)
{
    switch (record.kind) {
    case file_kind::Font:
        RegisterFont(targetW, record.label);
        break;
    case file_kind::Package:
        InstallMsiPackage(targetW, record.kindParameter,
                          (record.fileFlags & file_flag::RemovePackageWithProduct) != 0);
        break;
    case file_kind::Applet:
        RegisterApplet(targetW, record.label);
        break;
    default:
        break;
    }
}

void RegisterComponentsAfterFiles()
{
    FileInstallationLists& lists = InstallationLists();
    // Without an uninstall record nothing is counted and countedSharedFiles keeps its value. The
    // count also takes in the shared files of the previous installation held in the sequence
    // state.
    if (Installation().script.productFlags & format::product_flag::KeepsUninstallRecord)
        lists.countedSharedFiles = CountSharedFiles(lists.sharedFiles, Sequence().previousSharedFiles);
    SetProgress(kCountedProgress);
    RegisterComServers(lists.comServers);
    RegisterTypeLibraries(lists.typeLibraries);
    // The status text changes only after the servers and type libraries, each of which has shown
    // its own path as status.
    SetStatus(kRegisteringComponentsStatus);
    SetProgress(kComponentsProgress);
    InstallDriverInfs(lists.drivers);
}
