/*
 * Starts Windows Sockets once per process and records the local host's name and IPv4 address. The
 * first StartSockets call does the work, and later calls get the same constant state. A failed
 * name lookup changes only the startup code, so sockets stay usable.
 */
#include "net/SocketLibrary.h"

#include <winsock2.h>

#include <cstdlib>
#include <cstring>

namespace {

void StopSockets()
{
    WSACleanup();
}

void ReadLocalHost(SocketLibraryState& state)
{
    // One byte less than the buffer is offered, so the last zero byte ends even a cut-off name.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        state.startup = LocalNameUnknown;
        return;
    }
    state.localName.Assign(name);
    const hostent* host = gethostbyname(name);
    if (!host)
        state.startup = LocalNameUnknown;
    else if (host->h_addrtype != AF_INET)
        state.startup = LocalNameNotIPv4;
    else if (host->h_length != 4 || !host->h_addr_list[0])
        state.startup = LocalAddressNotFourBytes;
    else
        std::memcpy(state.localAddress.bytes, host->h_addr_list[0], 4);
}

SocketLibraryState Start()
{
    SocketLibraryState state;
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return state;
    // Registered before the version check, because a successful WSAStartup needs its WSACleanup
    // even when the version is refused.
    std::atexit(StopSockets);
    if (data.wVersion != MAKEWORD(2, 2)) {
        state.startup = SocketsWrongVersion;
        return state;
    }
    state.started = true;
    state.startup = SocketsReady;
    ReadLocalHost(state);
    return state;
}

}  // namespace

const SocketLibraryState& StartSockets()
{
    // Thread-safe once: the compiler guards the initialisation.
    static const SocketLibraryState state = Start();
    return state;
}
