// The Windows Sockets library of the process: started once, on first use by
// the networking code, and cleaned up when the process exits.
#pragma once

#include "net/IpAddress.h"

// Start-up states.
enum SocketStartup : int {
    SocketsReady = 0,
    SocketsNotStarted = 1,    // WSAStartup failed
    SocketsWrongVersion = 2,  // the library does not offer version 2.2
    LocalNameUnknown = 3,     // the local host name cannot be looked up
    LocalNameNotIPv4 = 4,     // it is not an IPv4 name
    LocalAddressNotFourBytes = 5,
};

struct SocketLibraryState {
    bool started = false;  // sockets can be used (from state 3 on too)
    int startup = SocketsNotStarted;
    String localName;
    IP_Address localAddress;
};

// Starts Windows Sockets 2.2 on the first call and reads the local host's
// name and IPv4 address; every call returns the state of that first start.
const SocketLibraryState& StartSockets();
