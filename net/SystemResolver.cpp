/*
 * Turns a host name into an IPv4 address: a literal is parsed, then the cache of unknown names is
 * asked, then the system. The lookup function sits in an atomic pointer, so it can be exchanged
 * while other threads resolve names.
 */
#include "net/SystemResolver.h"

#include "net/SocketLibrary.h"

#include <winsock2.h>

#include <atomic>
#include <cstring>

namespace {

int AskSystem(const char* name, HostAnswer& answer)
{
    StartSockets();
    const hostent* host = gethostbyname(name);
    if (!host)
        return WSAGetLastError();
    answer.family = host->h_addrtype;
    answer.length = host->h_length;
    // An address that does not fit is not copied, but the length still tells the caller about it.
    if (host->h_addr_list[0] && host->h_length > 0 &&
        host->h_length <= static_cast<int>(sizeof answer.address))
        std::memcpy(answer.address, host->h_addr_list[0], host->h_length);
    return 0;
}

std::atomic<SystemHostLookup> systemLookup{AskSystem};

}  // namespace

SystemHostLookup ReplaceSystemHostLookup(SystemHostLookup lookup)
{
    // Null puts AskSystem back, so the stored pointer can be called without a test.
    return systemLookup.exchange(lookup ? lookup : AskSystem);
}

NegativeNameCache& UnknownHostNames()
{
    static NegativeNameCache cache;
    return cache;
}

int ResolveHostSystem(const String& name, IP_Address& out)
{
    if (ParseIPv4(name.Data(), out, true))
        return 0;
    if (name.IsEmpty())
        return WSAEINVAL;
    // The cache key is in lower case, so spellings that differ only in case share one entry; the
    // lookup gets the name as given.
    String lowerName = name;
    lowerName.ToLowerAscii();
    if (UnknownHostNames().Contains(lowerName))
        return WSANO_DATA;
    HostAnswer answer;
    const int error = systemLookup.load()(name.Data(), answer);
    if (error == WSANO_DATA)
        UnknownHostNames().Add(lowerName);
    if (error != 0)
        return error;
    if (answer.family != AF_INET)
        return WSAEPFNOSUPPORT;
    // This failure and the empty address below are not cached, so the next call asks again.
    if (answer.length != 4)
        return WSANO_DATA;
    IP_Address address;
    std::memcpy(address.bytes, answer.address, 4);
    if (address.IsNone())
        return WSANO_DATA;
    out = address;
    return 0;
}
