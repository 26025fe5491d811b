/*
 * Resolves host names in a fixed order: "localhost", literal addresses, the system, then the
 * cache. The cache is asked only after the system has failed, so it never saves a lookup.
 */
#include "net/DnsResolver.h"

#include "core/Win32.h"
#include "net/HostToAscii.h"
#include "net/SystemResolver.h"

namespace {

std::uint32_t SystemTicks()
{
    return GetTickCount();
}

}  // namespace

NameCache& ResolvedHostNames()
{
    static NameCache cache(SystemTicks);
    return cache;
}

bool CacheLookup(const String& name, IP_Address& out, bool anyAge)
{
    return ResolvedHostNames().Lookup(name, out, anyAge);
}

void CacheStore(const String& name, const IP_Address& address)
{
    ResolvedHostNames().Store(name, address);
}

int ResolveHost(const String& name, IP_Address& out, int flags)
{
    if (name.EqualsNoCase("localhost")) {
        out = IP_Address{{127, 0, 0, 1}};
        return ResolveSucceeded;
    }
    if (ParseIPv4(name.Data(), out, true))
        return ResolveSucceeded;
    // The ASCII form is the key for both storing and looking up, so the two must keep using the
    // same name.
    const String asciiName = HostToAscii(name);
    if (ResolveHostSystem(asciiName, out) == 0) {
        if (!(flags & ResolveNoCacheStore))
            CacheStore(asciiName, out);
        return ResolveSucceeded;
    }
    // Passes true for anyAge, since an old address is preferred to none here.
    if (!(flags & ResolveNoCacheFallback) && CacheLookup(asciiName, out, true))
        return ResolveSucceeded;
    return ResolveNoAddress;
}
