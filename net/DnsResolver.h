// ResolveHost: a host name to an IPv4 address for the HTTP client.
// "localhost" and literal addresses are answered here, internationalised
// names go to the system in their ASCII form, and successful answers are
// kept in the process-wide name cache, which answers when the system's
// lookup fails later in the run.
#pragma once

#include "core/String.h"
#include "net/IpAddress.h"
#include "net/NameCache.h"

// ResolveHost flags.
constexpr int ResolveNoCacheFallback = 0x1;
constexpr int ResolveNoCacheStore = 0x2;

// ResolveHost results.
constexpr int ResolveSucceeded = 0;
constexpr int ResolveNoAddress = 4;

// name is UTF-8.
int ResolveHost(const String& name, IP_Address& out, int flags = 0);

// The process-wide name cache.
NameCache& ResolvedHostNames();
bool CacheLookup(const String& name, IP_Address& out, bool anyAge);
void CacheStore(const String& name, const IP_Address& address);
