// A scripted HTTP peer on 127.0.0.1 for the tests: it listens on a port of
// its own (or the one a test build expects), takes one connection after another, records each request and
// answers it with the next reply of its script, byte for byte, so that
// tests can send what no real server would. A request beyond the script is
// recorded and its connection closed without an answer. Everything it does
// is bounded in time; the destructor stops it.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ScriptedReply {
    std::string bytes;
    DWORD delayMs = 0;          // after the request has arrived
    std::size_t pieceSize = 0;  // > 0: sent in pieces of this size, 20 ms apart
    bool holdOpen = false;      // afterwards wait for the client to close
};

struct ReceivedRequest {
    std::string text;  // request line, headers and body
    DWORD arrivalTick = 0;
    DWORD replyTick = 0;  // 0: no reply was sent
    bool clientGoneBeforeReply = false;
};

class ScriptedServer {
public:
    // port 0 takes any free port.
    explicit ScriptedServer(std::vector<ScriptedReply> script, int port = 0);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    bool Listening() const { return port_ != 0; }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string Url(const std::string& path) const;
    std::vector<ReceivedRequest> Requests();
    // Waits until count requests have been answered (or refused).
    bool WaitForRequests(std::size_t count, DWORD ms);

private:
    void Serve();
    void Answer(SOCKET client);

    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::vector<ScriptedReply> script_;
    std::size_t next_ = 0;
    std::mutex lock_;
    std::vector<ReceivedRequest> requests_;
    std::size_t finished_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A reply with the status line, the headers (each ending in CR LF) and a
// body announced by Content-Length.
ScriptedReply Reply(const std::string& status, const std::string& headers, const std::string& body);
