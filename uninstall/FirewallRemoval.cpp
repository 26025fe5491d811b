/*
 * Connects to the firewall once, undoes each readable recorded line over that connection and
 * disconnects at the end.
 */
#include "uninstall/FirewallRemoval.h"

#include "integration/FirewallLine.h"
#include "integration/FirewallService.h"

void RemoveFirewallExceptions(Array<String>& lines)
{
    FirewallService firewall;
    if (firewall.Connect() != FirewallOk)
        return;
    for (int i = 0; i < lines.Count(); ++i) {
        FirewallLine entry;
        if (!ReadRecordedFirewallLine(lines.At(i), entry))
            continue;
        if (!entry.isPort) {
            firewall.RemoveProgram(FirewallProgramPath(entry));
            continue;
        }
        // The bits are tested separately because both may be set: 3 closes the port for TCP and
        // then for UDP.
        if (entry.protocols & 0x1)
            firewall.ClosePort(entry.port, kProtocolTcp);
        if (entry.protocols & 0x2)
            firewall.ClosePort(entry.port, kProtocolUdp);
    }
    firewall.Disconnect();
}
