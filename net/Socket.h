// Socket: one TCP connection or UDP endpoint over Windows Sockets, with
// blocking-style send and receive built on non-waiting system calls, a
// receive timeout, detection of a closed peer and the last error code.
// A socket is used by one thread.
#pragma once

#include "core/String.h"
#include "net/IpAddress.h"

#include <cstdint>

// Options.
constexpr unsigned SocketUdp = 0x2;  // a datagram socket instead of TCP

// State bits.
constexpr unsigned SocketConnected = 0x1;
constexpr unsigned SocketSendAllowed = 0x2;
constexpr unsigned SocketBound = 0x4;

// Receive flags.
constexpr int ReceiveNoWait = 0x1;      // return what is available now
constexpr int ReceiveExact = 0x2;       // keep reading until n bytes have arrived
constexpr int ReceiveKeepString = 0x8;  // into a String: append to what it holds
constexpr int ReceivePeek = 0x10;       // leave the data in the system's queue
constexpr int ReceiveOutOfBand = 0x20;

constexpr int kMostReceivedAtOnce = 1048576;
constexpr std::uint32_t kDefaultReceiveTimeoutMs = 30000;

class Socket {
public:
    explicit Socket(unsigned options = 0) : options_(options) {}
    ~Socket() { Close(); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Closes any previous handle and creates a new one (TCP, or UDP with
    // SocketUdp); starts the sockets library when needed.
    bool Create();
    bool Bind(const IP_Address& address);
    void SetRemote(const IP_Address& address, int port);
    // Connects to the remote address and port, waiting at most timeoutMs.
    bool Connect(std::uint32_t timeoutMs);
    // Shuts down both directions and closes; safe at any time.
    void Close();

    // n = kWholeText sends a zero-terminated text.
    bool Send(const void* data, int n);
    // 1 <= n <= kMostReceivedAtOnce; returns the number of bytes received.
    int Receive(void* buffer, int n, int flags);
    // Empties destination first unless ReceiveKeepString.
    int Receive(String& destination, int n, int flags);
    // The readable byte count, or -1 (which also clears "connected").
    int BytesAvailable();
    bool PeerClosed();

    // Socket-level options (SOL_SOCKET); -1 when the option cannot be read.
    int GetOption(int option);
    bool SetOption(int option, int value);

    void SetReceiveTimeout(std::uint32_t ms) { receiveTimeout_ = ms; }
    int LastError() const { return lastError_; }
    const String& ErrorText() const { return errorText_; }
    unsigned State() const { return state_; }
    bool HasHandle() const { return handle_ != kNoHandle; }

private:
    static constexpr std::uintptr_t kNoHandle = ~std::uintptr_t{0};

    bool Fail(int error);
    // Fails with 10038 without a handle and, for TCP, 10057 when not connected.
    bool ReadyForTransfer();
    bool IsUdp() const { return (options_ & SocketUdp) != 0; }

    std::uintptr_t handle_ = kNoHandle;
    int lastError_ = 0;
    IP_Address remote_;
    int port_ = -1;
    int protocol_ = 6;
    int family_ = 2;
    unsigned options_;
    std::uint32_t receiveTimeout_ = kDefaultReceiveTimeoutMs;
    String errorText_;
    unsigned state_ = 0;
};
