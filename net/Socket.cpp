/*
 * Wraps one Winsock handle, TCP or UDP, and does its own waiting on it with select, short sleeps
 * and tick counts. A TCP user calls Create, optionally Bind, then SetRemote and Connect, after
 * which Send and Receive work until Close; UDP needs no Connect. The bits in state_ record how far
 * this has gone, and the transfer methods test them before they touch the handle. A failure leaves
 * its code in lastError_, which Close does not clear.
 */
#include "net/Socket.h"

#include "core/Ticks.h"
#include "net/SocketErrors.h"
#include "net/SocketLibrary.h"

#include <winsock2.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kLoweredSendBuffer = 4096;
constexpr DWORD kWouldBlockPauseMs = 10;
constexpr DWORD kFirstReceivePauseMs = 10;
constexpr DWORD kReceivePauseStepMs = 5;
// The pause between looks for data grows from 10 ms in steps of 5 up to this: quick answers are
// noticed soon, and long waits cost little.
constexpr DWORD kLongestReceivePauseMs = 60;

// Failures after which the connection is of no further use.
bool EndsConnection(int error)
{
    // Send closes the socket for these. WSAETIMEDOUT is among them, so a send that stalls for too
    // long ends the connection too.
    switch (error) {
    case WSAENETDOWN:
    case WSAENETRESET:
    case WSAECONNABORTED:
    case WSAECONNRESET:
    case WSAETIMEDOUT:
    case WSAEHOSTUNREACH:
        return true;
    default:
        return false;
    }
}

// A peek error that says the peer is gone.
bool MeansClosed(int error)
{
    return error == WSAENETRESET || error == WSAECONNABORTED || error == WSAECONNRESET || error == WSAEINVAL;
}

sockaddr_in SocketAddress(const IP_Address& address, int port)
{
    sockaddr_in socketAddress = {};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(static_cast<u_short>(port));
    // The address bytes are already in network order and are copied as they are; only the port
    // needs converting.
    std::memcpy(&socketAddress.sin_addr, address.bytes, 4);
    return socketAddress;
}

}  // namespace

bool Socket::Fail(int error)
{
    lastError_ = error;
    // Returning false lets a bool method record the error and leave in one statement; int methods
    // add their own value after a comma.
    return false;
}

bool Socket::Create()
{
    // Releases a handle from an earlier Create, which would otherwise leak.
    Close();
    StartSockets();
    protocol_ = IsUdp() ? IPPROTO_UDP : IPPROTO_TCP;
    const SOCKET handle = socket(family_, IsUdp() ? SOCK_DGRAM : SOCK_STREAM, protocol_);
    if (handle == INVALID_SOCKET)
        return Fail(WSAGetLastError());
    // Connect, Send and Receive depend on non-blocking mode: a blocking call would ignore their
    // timeouts.
    u_long nonBlocking = 1;
    if (ioctlsocket(handle, FIONBIO, &nonBlocking) != 0) {
        // Read before closesocket, which may overwrite the thread's last error.
        const int error = WSAGetLastError();
        closesocket(handle);
        return Fail(error);
    }
    handle_ = handle;
    lastError_ = 0;
    return true;
}

bool Socket::Bind(const IP_Address& address)
{
    state_ &= ~SocketBound;
    if (!HasHandle())
        return Fail(WSAENOTSOCK);
    // Port 0 lets the system choose a free local port.
    const sockaddr_in local = SocketAddress(address, 0);
    if (bind(handle_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        Fail(WSAGetLastError());
        errorText_.Format("Failed to bind to %s: %s", IPv4Text(address).Data(),
                          SocketErrorText(lastError_).Data());
        return false;
    }
    state_ |= SocketBound;
    return true;
}

void Socket::SetRemote(const IP_Address& address, int port)
{
    remote_ = address;
    port_ = port;
}

bool Socket::Connect(std::uint32_t timeoutMs)
{
    // Cleared first, so that a failed attempt does not leave the socket looking connected.
    state_ &= ~(SocketConnected | SocketSendAllowed);
    if (!HasHandle())
        return Fail(WSAENOTSOCK);
    if (port_ < 0)
        return Fail(WSAEINVAL);
    const sockaddr_in remote = SocketAddress(remote_, port_);
    int error = 0;
    if (connect(handle_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0) {
        error = WSAGetLastError();
        if (error == WSAEWOULDBLOCK) {
            fd_set writable, failed;
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            FD_SET(handle_, &writable);
            FD_SET(handle_, &failed);
            // Split into seconds and microseconds: 2,500 ms becomes 2 s and 500,000 µs.
            timeval wait = {static_cast<long>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000 * 1000)};
            // Winsock ignores the first argument. A completed connection shows in the writable
            // set, a failed one in the exception set.
            const int ready = select(0, nullptr, &writable, &failed, &wait);
            if (ready == 0) {
                error = WSAETIMEDOUT;
            } else if (ready < 0) {
                error = WSAGetLastError();
            } else if (FD_ISSET(handle_, &failed)) {
                // SO_ERROR holds the reason for the failure. If it cannot be read or is 0,
                // WSAECONNREFUSED takes its place, because 0 would pass for success below.
                int length = sizeof error;
                if (getsockopt(handle_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) !=
                        0 ||
                    error == 0)
                    error = WSAECONNREFUSED;
            } else {
                error = 0;
            }
        }
    }
    if (error != 0) {
        // The handle stays open after a failed attempt; closing it is up to the caller.
        Fail(error);
        errorText_.Format("Failed to connect to %s:%d: %s", IPv4Text(remote_).Data(), port_,
                          SocketErrorText(error).Data());
        return false;
    }
    state_ |= SocketConnected | SocketSendAllowed;
    lastError_ = 0;
    return true;
}

void Socket::Close()
{
    // A second Close finds no handle and only resets state_.
    if (HasHandle()) {
        shutdown(handle_, SD_BOTH);
        closesocket(handle_);
        handle_ = kNoHandle;
    }
    state_ = 0;
}

bool Socket::ReadyForTransfer()
{
    if (!HasHandle())
        return Fail(WSAENOTSOCK);
    // UDP has no connection to check, so a handle is enough.
    if (!IsUdp() && !(state_ & SocketConnected))
        return Fail(WSAENOTCONN);
    return true;
}

bool Socket::Send(const void* data, int n)
{
    if (data && n == kWholeText)
        n = static_cast<int>(std::strlen(static_cast<const char*>(data)));
    if (!data || n <= 0)
        return Fail(WSAEINVAL);
    if (!ReadyForTransfer())
        return false;
    if (!IsUdp() && !(state_ & SocketSendAllowed))
        return Fail(WSAESHUTDOWN);
    if (IsUdp() && port_ < 0)
        return Fail(WSAEDESTADDRREQ);
    const sockaddr_in remote = SocketAddress(remote_, port_);
    // Data goes out in pieces of the system's send buffer size, or of 4,096 bytes when that size
    // cannot be read.
    int piece = GetOption(SO_SNDBUF);
    if (piece <= 0)
        piece = kLoweredSendBuffer;
    bool lowered = false;
    auto* next = static_cast<const char*>(data);
    // receiveTimeout_ limits sending as well. The tick restarts whenever bytes are accepted, so it
    // measures a stall and not the length of the whole transfer.
    std::uint32_t progressTick = GetTickCount();
    while (n > 0) {
        const int size = std::min(piece, n);
        const int sent = IsUdp() ? sendto(handle_, next, size, 0, reinterpret_cast<const sockaddr*>(&remote),
                                          sizeof remote)
                                 : send(handle_, next, size, 0);
        if (sent != SOCKET_ERROR) {
            // The system may accept fewer bytes than offered; the rest is offered in the next
            // round.
            next += sent;
            n -= sent;
            progressTick = GetTickCount();
            continue;
        }
        int error = WSAGetLastError();
        // A peer that stops reading must not hold the sender for ever.
        if (error == WSAEWOULDBLOCK && ElapsedMs(progressTick) >= receiveTimeout_)
            error = WSAETIMEDOUT;
        if (error == WSAEWOULDBLOCK) {
            Sleep(kWouldBlockPauseMs);
            continue;
        }
        // When the system is short of buffers, one retry with small pieces is made; a second
        // WSAENOBUFS counts as a failure.
        if (error == WSAENOBUFS && !lowered) {
            lowered = true;
            if (piece > kLoweredSendBuffer)
                SetOption(SO_SNDBUF, kLoweredSendBuffer);
            piece = kLoweredSendBuffer;
            continue;
        }
        Fail(error);
        // After other errors the socket stays open: sending is barred with WSAESHUTDOWN, while
        // Receive can still fetch what the peer sent.
        if (EndsConnection(error))
            Close();
        else
            state_ &= ~SocketSendAllowed;
        return false;
    }
    lastError_ = 0;
    return true;
}

int Socket::Receive(void* buffer, int n, int flags)
{
    if (!buffer || n < 1 || n > kMostReceivedAtOnce)
        return Fail(WSAEINVAL), 0;
    if (!ReadyForTransfer())
        return 0;
    // The return value counts the bytes stored even when an error ended the loop, so callers need
    // both it and lastError_. Zero with no error means that nothing was there.
    lastError_ = 0;
    int readLimit = GetOption(SO_RCVBUF);
    if (readLimit <= 0)
        readLimit = n;
    const int systemFlags = (flags & ReceivePeek ? MSG_PEEK : 0) | (flags & ReceiveOutOfBand ? MSG_OOB : 0);
    auto* destination = static_cast<char*>(buffer);
    const std::uint32_t startTick = GetTickCount();
    DWORD pause = kFirstReceivePauseMs;
    int total = 0;
    while (total < n) {
        // Asking for the amount first means that recv is called only when data is waiting.
        const int readable = BytesAvailable();
        if (readable > 0) {
            const int want = std::min({readable, n - total, readLimit});
            const int got = recv(handle_, destination + total, want, systemFlags);
            if (got == SOCKET_ERROR) {
                lastError_ = WSAGetLastError();
                break;
            }
            if (got == 0)
                break;
            total += got;
            // A peek sees the same bytes again: one look is all it gets.
            if (flags & ReceivePeek)
                break;
            // Without ReceiveExact the call ends once the waiting bytes are taken: with n = 4,096
            // and 1,000 readable it returns 1,000. With it, the loop waits for the remaining
            // 3,096.
            if ((flags & ReceiveExact) || got < readable)
                continue;
            break;
        }
        if (readable < 0 || (flags & ReceiveNoWait))
            break;
        if (ElapsedMs(startTick) >= receiveTimeout_) {
            lastError_ = WSAETIMEDOUT;
            break;
        }
        // Reached only when nothing is readable, so data sent before the close is delivered first.
        // An orderly close is reported as WSAECONNRESET too.
        if (PeerClosed()) {
            lastError_ = WSAECONNRESET;
            break;
        }
        Sleep(pause);
        pause = std::min(pause + kReceivePauseStepMs, kLongestReceivePauseMs);
    }
    return total;
}

int Socket::Receive(String& destination, int n, int flags)
{
    if (n < 1 || n > kMostReceivedAtOnce)
        return Fail(WSAEINVAL), 0;
    if (!(flags & ReceiveKeepString))
        destination.Free();
    const int before = destination.Length();
    // Room for n bytes is added in advance and then cut back to what arrived, so the string never
    // keeps unfilled space.
    char* space = destination.AppendSpace(n);
    const int got = Receive(space, n, flags);
    destination.SetLength(before + got);
    return got;
}

int Socket::BytesAvailable()
{
    if (!HasHandle())
        return Fail(WSAENOTSOCK), -1;
    u_long readable = 0;
    if (ioctlsocket(handle_, FIONREAD, &readable) != 0) {
        Fail(WSAGetLastError());
        // From here on a TCP transfer is refused with WSAENOTCONN.
        state_ &= ~SocketConnected;
        return -1;
    }
    return static_cast<int>(std::min<u_long>(readable, 0x7FFFFFFF));
}

bool Socket::PeerClosed()
{
    if (IsUdp() || !HasHandle())
        return false;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(handle_, &readable);
    timeval now = {0, 0};
    if (select(0, &readable, nullptr, nullptr, &now) <= 0)
        return false;
    char byte;
    // The peek leaves the byte in place for Receive. A readable socket that yields 0 bytes means
    // that the peer has finished sending.
    const int got = recv(handle_, &byte, 1, MSG_PEEK);
    if (got == 0)
        return true;
    return got == SOCKET_ERROR && MeansClosed(WSAGetLastError());
}

int Socket::GetOption(int option)
{
    // The -1 makes Send and Receive fall back to their own sizes.
    if (!HasHandle())
        return Fail(WSAENOTSOCK), -1;
    int value = 0;
    int length = sizeof value;
    if (getsockopt(handle_, SOL_SOCKET, option, reinterpret_cast<char*>(&value), &length) != 0)
        return Fail(WSAGetLastError()), -1;
    return value;
}

bool Socket::SetOption(int option, int value)
{
    if (!HasHandle())
        return Fail(WSAENOTSOCK);
    if (setsockopt(handle_, SOL_SOCKET, option, reinterpret_cast<const char*>(&value), sizeof value) != 0)
        return Fail(WSAGetLastError());
    return true;
}
