// One line of the firewall list: a port number or a program path, the
// exception's name, the protocol bits of a port (bit 0 TCP, bit 1 UDP), and
// whether the exception stays at uninstallation (field 4 contains "1").
#pragma once

#include "core/String.h"

struct FirewallLine {
    bool isPort = false;
    int port = 0;
    int protocols = 0;
    String target;  // field 1, narrow as stored
    String name;    // field 2, narrow as stored
    bool keep = false;
};

// The installation's reading: exactly four ";"-separated fields, empty ones
// counted (so an empty line has one). False for any other count.
bool ReadFirewallLine(const String& line, FirewallLine& entry);
// The uninstaller's reading of a recorded line: empty fields are dropped,
// and a line that then has four fields is used.
bool ReadRecordedFirewallLine(const String& line, FirewallLine& entry);

// A program line's path: variables expanded, a relative path taken from
// the installation directory, relative parts resolved (wide).
String FirewallProgramPath(const FirewallLine& entry);
