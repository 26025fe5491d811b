/*
 * Writes the applet's path as a named value under the Cpls key and reports the outcome. Only a
 * successful write leaves a registry line.
 */
#include "components/Applet.h"

#include "components/RegistrationReport.h"
#include "core/FileErrors.h"
#include "core/Paths.h"
#include "core/RegistryKey.h"
#include "session/InstallationLists.h"
#include "session/ScriptText.h"

namespace {

// Starts with a backslash and the root's name; the same text opens the key and begins the recorded
// line.
const wchar_t kAppletsKey[] = L"\\HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cpls";

String Utf8Of(const String& wide)
{
    String utf8;
    String::WideToMulti(wide.DataW(), wide.LengthW(), utf8, CP_UTF8);
    return utf8;
}

}  // namespace

void RegisterApplet(const String& targetW, const std::string& label)
{
    String name = WideOfMarked(label);
    if (name.IsEmpty())
        name = FileNamePartW(targetW);
    String status(L"Control Panel extension \"");
    status.Append(name);
    status.AppendCharW(L'"');
    ShowRegistrationStatus(status);

    String text;
    text.AppendAll("Registering control panel applet \"", AnsiOfWide(name).Data(), "\"...", nullptr);
    RegistryKey applets;
    // The write is tried only if the key could be opened; either failure gives the same report.
    const bool registered =
        applets.OpenPath(kAppletsKey, RegistryOpenOnly, kRegistryAccess) != RegistryFailed &&
        applets.WriteStringW(name.DataW(), targetW.DataW(), RegistryWideData);
    if (registered) {
        text.Append("OK\r\n");
        String valuePath(kAppletsKey);
        valuePath.AppendCharW(L'\\');
        valuePath.Append(name);
        // Recorded in UTF-8, unlike the ANSI log text: for a name Acme the line ends in
        // \Cpls\Acme.
        InstallationLists().registryLines.AddCopy(Utf8Of(valuePath));
    } else {
        text.AppendAll("FAILED!\r\n", SystemErrorText(GetLastError()).Data(), "\r\n\r\n", nullptr);
    }
    ReportRegistration(text, !registered);
}
