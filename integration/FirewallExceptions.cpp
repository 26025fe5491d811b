/*
 * Turns the script's firewall list into Windows Firewall exceptions and gathers the lines the
 * uninstaller has to undo. AddFirewallExceptions parses the whole list first; AddAll then opens
 * one connection and passes the entries to AddException in order. The arrays lines and entries
 * share their indexes, so a success can be recorded in its original text. That text collects in
 * recordText, which outlives the call and keeps growing until ClearFirewallRecord empties it.
 */
#include "integration/FirewallExceptions.h"

#include "core/Array.h"
#include "core/Win32.h"
#include "format/Codes.h"
#include "format/ProductFlags.h"
#include "integration/FirewallLine.h"
#include "integration/FirewallService.h"
#include "integration/GuardedStep.h"
#include "session/CorruptInstaller.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"

namespace {

String recordText;

void Log(const String& line)
{
    LogText(line.Data());
}

// Opens the port for one protocol and logs the outcome; a line that asks for both TCP and UDP
// comes through here twice.
int OpenPortFor(FirewallService& firewall, const FirewallLine& entry, int protocol, const char* protocolName)
{
    const int result = firewall.OpenPort(entry.port, protocol, WideOfMarked(entry.name));
    String line;
    if (result == FirewallOk)
        line.Format("Added firewall exception: %s port %d\r\n", protocolName, entry.port);
    else
        line.Format("Failed to open firewall port %d, code %d\r\n", entry.port, result);
    Log(line);
    return result;
}

// The result of the line's last operation; -1 when it asked for none.
int AddException(FirewallService& firewall, const FirewallLine& entry)
{
    if (entry.isPort) {
        // With both protocol bits set, the UDP result replaces the TCP one. With neither set, -1
        // remains, which differs from FirewallOk and so keeps the line out of the record.
        int last = -1;
        if (entry.protocols & 0x1)
            last = OpenPortFor(firewall, entry, kProtocolTcp, "TCP");
        if (entry.protocols & 0x2)
            last = OpenPortFor(firewall, entry, kProtocolUdp, "UDP");
        return last;
    }
    const String path = FirewallProgramPath(entry);
    const String shown = AnsiOfWide(path);
    String line;
    // Checked before the service is asked, so that the log can give the reason in words instead of
    // a code.
    if (GetFileAttributesW(path.DataW()) == INVALID_FILE_ATTRIBUTES) {
        line.Format("Failed to add firewall exception for \"%s\": file does not exist\r\n", shown.Data());
        Log(line);
        return FirewallNotAdded;
    }
    const int result = firewall.AddProgram(path, WideOfMarked(entry.name));
    if (result == FirewallOk)
        line.AppendAll("Added firewall exception: ", shown.Data(), "\r\n", nullptr);
    else
        line.Format("Failed to add firewall exception for \"%s\", code %d\r\n", shown.Data(), result);
    Log(line);
    return result;
}

void AddAll(Array<String>& lines, Array<FirewallLine>& entries)
{
    FirewallService firewall;
    const int connected = firewall.Connect();
    // Without a connection no entry is tried, so nothing is added to the record.
    if (connected != FirewallOk) {
        String line;
        line.Format("Failed to connect to the firewall service: code %d\r\n", connected);
        Log(line);
        return;
    }
    for (int i = 0; i < entries.Count(); ++i) {
        const FirewallLine& entry = entries.At(i);
        // Stores the line as it stood in the script, since the uninstaller parses it again with
        // ReadRecordedFirewallLine.
        if (AddException(firewall, entry) == FirewallOk && !entry.keep)
            recordText.AppendAll(lines.At(i).Data(), "\r\n", nullptr);
    }
    firewall.Disconnect();
}

}  // namespace

void AddFirewallExceptions(bool installDirRemovable)
{
    const InstallSettings& settings = Installation();
    const std::string& list = settings.script.firewallExceptions;
    if (list.empty())
        return;
    if (installDirRemovable && !(settings.script.productFlags & format::product_flag::KeepsUninstallRecord))
        return;

    Array<String> lines;
    Narrow(list).Split(lines, nullptr, SplitAtLineBreak | SplitKeepEmpty);
    // A line break at the end of the list leaves an empty last item, which would otherwise count
    // as a malformed line.
    if (lines.Count() > 1 && lines.Last()->IsEmpty())
        lines.RemoveLast();
    // Every line is parsed before the first exception is added, so a malformed one cannot leave
    // the list half applied.
    Array<FirewallLine> entries;
    for (int i = 0; i < lines.Count(); ++i) {
        // AddDefault runs for each line, which keeps the entry at the same index as its text.
        if (!ReadFirewallLine(lines.At(i), entries.AddDefault()))
            CorruptInstaller(static_cast<int>(format::Code::FirewallLineMalformed));
    }
    auto addAll = [&] { AddAll(lines, entries); };
    RunGuarded(addAll, nullptr);
}

// Refers to the live text, so a caller that needs it after a clear or a further run must copy it.
const String& FirewallRecordText()
{
    return recordText;
}

void ClearFirewallRecord()
{
    recordText.Truncate();
}
