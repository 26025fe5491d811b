// The system's host-name lookup, with the negative cache in front of it.
#pragma once

#include "core/String.h"
#include "net/IpAddress.h"
#include "net/NegativeNameCache.h"

// What the system's lookup answered: the family and the first address.
struct HostAnswer {
    int family = 0;
    int length = 0;
    unsigned char address[16] = {};
};

// Returns 0 with the answer filled, or the system's error code.
using SystemHostLookup = int (*)(const char* name, HostAnswer& answer);

// Replaces the lookup that ResolveHostSystem asks (tests count the calls
// through their own); returns the one it replaces.
SystemHostLookup ReplaceSystemHostLookup(SystemHostLookup lookup);

// The process-wide negative cache of ResolveHostSystem.
NegativeNameCache& UnknownHostNames();

// A literal address is parsed; otherwise the system is asked, unless the
// name failed with 11004 less than 60 seconds ago. Returns 0 with out set,
// or a sockets error code: 10022 for an empty name, 11004 for a cached
// failure, 10046 for an answer that is not IPv4.
int ResolveHostSystem(const String& name, IP_Address& out);
