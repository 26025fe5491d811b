/*
 * Serves the scripted replies on a loopback socket from one background thread, one connection at a
 * time. The constructor binds the port and starts Serve, which accepts a client and has Answer
 * read the request, record it, send the reply of the same index and wait for the client to close.
 * The records and the count of finished requests are shared with the test's thread under lock_.
 * The delay before a reply and the wait for the close watch stop_ in short slices, so the
 * destructor can join without sitting them out.
 */
#include "tests/support/ScriptedServer.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr DWORD kRequestTimeMs = 10000;
constexpr std::size_t kLongestRequest = 1 << 20;
constexpr DWORD kPiecePauseMs = 20;
constexpr DWORD kHoldOpenMs = 30000;

// True when a read would not block, which includes a closed or broken connection, so callers still
// check what recv returns. A wait of 1500 ms becomes 1 s and 500000 microseconds; Winsock ignores
// the first argument of select.
bool Readable(SOCKET socket, DWORD ms)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    timeval wait = {static_cast<long>(ms / 1000), static_cast<long>(ms % 1000 * 1000)};
    return select(0, &set, nullptr, nullptr, &wait) > 0;
}

// The header block and as much body as Content-Length announces.
std::string ReadRequest(SOCKET client)
{
    std::string text;
    const DWORD start = GetTickCount();
    std::size_t wanted = std::string::npos;
    // The unsigned difference stays right even when the tick count wraps around to zero during the
    // wait.
    while (text.size() < kLongestRequest && GetTickCount() - start < kRequestTimeMs) {
        if (wanted == std::string::npos) {
            const std::size_t end = text.find("\r\n\r\n");
            if (end != std::string::npos) {
                // Until the blank line arrives wanted stays npos. With the blank line found at 80
                // and a Content-Length of 20, it becomes 80 + 4 + 20 = 104 bytes.
                wanted = end + 4;
                std::string lower = text.substr(0, end);
                std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
                // Header names ignore case, hence the lowered copy. The leading line break keeps a
                // longer name that merely ends in content-length from matching; the 17 added below
                // skips this search text.
                const std::size_t length = lower.find("\r\ncontent-length:");
                if (length != std::string::npos)
                    wanted += std::strtoul(lower.c_str() + length + 17, nullptr, 10);
            }
        }
        if (wanted != std::string::npos && text.size() >= wanted)
            break;
        if (!Readable(client, 100))
            continue;
        char piece[4096];
        const int got = recv(client, piece, sizeof piece, 0);
        if (got <= 0)
            break;
        text.append(piece, got);
    }
    // Whatever follows at once belongs to the request too (a POST ends with
    // one more line break after its body).
    char piece[4096];
    int got;
    while (Readable(client, 100) && (got = recv(client, piece, sizeof piece, 0)) > 0)
        text.append(piece, got);
    return text;
}

bool ClientGone(SOCKET client)
{
    if (!Readable(client, 0))
        return false;
    // Readable with nothing to read means closed or reset. MSG_PEEK leaves a waiting byte in place
    // for later reads.
    char byte;
    return recv(client, &byte, 1, MSG_PEEK) <= 0;
}

void SendAll(SOCKET client, const ScriptedReply& reply)
{
    // A piece size of 0 sends everything at once. 25 bytes in pieces of 10 go out as 10, 10 and 5,
    // with a pause before the second and third; an empty reply sends nothing.
    const std::size_t piece = reply.pieceSize ? reply.pieceSize : reply.bytes.size();
    for (std::size_t at = 0; at < reply.bytes.size(); at += piece) {
        if (at > 0)
            Sleep(kPiecePauseMs);
        const int size = static_cast<int>(std::min(piece, reply.bytes.size() - at));
        if (send(client, reply.bytes.data() + at, size, 0) != size)
            return;
    }
}

// Waits for the client to close its side, so that nothing sent is lost.
void AwaitClose(SOCKET client, DWORD ms, const std::atomic<bool>& stop)
{
    const DWORD start = GetTickCount();
    char piece[4096];
    while (!stop && GetTickCount() - start < ms) {
        if (!Readable(client, 100))
            continue;
        // Late data is read and dropped, because closing a socket with unread data can reset the
        // connection and cost the client the end of the reply.
        if (recv(client, piece, sizeof piece, 0) <= 0)
            return;
    }
}

}  // namespace

ScriptedReply Reply(const std::string& status, const std::string& headers, const std::string& body)
{
    ScriptedReply reply;
    reply.bytes = "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
                  "\r\n\r\n" + body;
    return reply;
}

ScriptedServer::ScriptedServer(std::vector<ScriptedReply> script, int port) : script_(std::move(script))
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return;
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    int length = sizeof address;
    if (listener_ == INVALID_SOCKET ||
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) || listen(listener_, 8) ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length))
        return;
    // For port 0 getsockname has filled in the port the system chose. It is stored only once each
    // step has succeeded, so Listening() stays false after a failure.
    port_ = ntohs(address.sin_port);
    thread_ = std::thread(&ScriptedServer::Serve, this);
}

ScriptedServer::~ScriptedServer()
{
    // The thread must have ended before the listener is closed, since Serve still waits on that
    // socket.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ != INVALID_SOCKET)
        closesocket(listener_);
    WSACleanup();
}

std::string ScriptedServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> ScriptedServer::Requests()
{
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
}

bool ScriptedServer::WaitForRequests(std::size_t count, DWORD ms)
{
    const DWORD start = GetTickCount();
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            // finished_ rises only after the client's socket is closed, so a request can already
            // be in Requests() and not count here yet.
            if (finished_ >= count)
                return true;
        }
        if (GetTickCount() - start >= ms)
            return false;
        Sleep(20);
    }
}

void ScriptedServer::Serve()
{
    while (!stop_) {
        if (!Readable(listener_, 100))
            continue;
        const SOCKET client = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            continue;
        Answer(client);
        closesocket(client);
        std::lock_guard<std::mutex> guard(lock_);
        ++finished_;
    }
}

void ScriptedServer::Answer(SOCKET client)
{
    ReceivedRequest request;
    request.text = ReadRequest(client);
    request.arrivalTick = GetTickCount();
    std::size_t index;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Index and record are taken under one lock, so requests_[index] is this request. The
        // index also grows past the script's end, where the request is recorded but gets no reply.
        index = next_++;
        requests_.push_back(request);
    }
    if (index >= script_.size())
        return;
    const ScriptedReply& reply = script_[index];
    for (DWORD waited = 0; waited < reply.delayMs && !stop_; waited += 10)
        Sleep(10);
    // Asked after the delay and before sending, so it tells whether the client gave up while it
    // was kept waiting.
    const bool gone = ClientGone(client);
    SendAll(client, reply);
    {
        std::lock_guard<std::mutex> guard(lock_);
        requests_[index].clientGoneBeforeReply = gone;
        requests_[index].replyTick = GetTickCount();
    }
    if (reply.holdOpen) {
        AwaitClose(client, kHoldOpenMs, stop_);
        return;
    }
    // Closing only the sending side marks the end of the reply while the client's remaining data
    // can still be read.
    shutdown(client, SD_SEND);
    AwaitClose(client, 500, stop_);
}
