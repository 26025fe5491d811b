// HttpClient: an HTTP/1.1 client over the socket layer and the resolver.
// One request per connection; redirects are followed, chunked,
// length-delimited and connection-delimited bodies are read, the response
// headers are kept in a table, and progress goes to a callback that can
// abort. The caller's thread blocks until the exchange ends. A client
// serves one HttpRequest call and is discarded afterwards.
//
// URLs are UTF-8 text; a host name outside ASCII is sent to the resolver in
// its ASCII form. The client has no transport security: an https: URL is
// refused before anything is sent.
#pragma once

#include "core/List.h"
#include "core/String.h"
#include "net/IpAddress.h"
#include "net/Socket.h"

#include <cstdint>

// Request flags.
constexpr int HttpPost = 0x1;                  // the header block carries the body; otherwise GET
constexpr int HttpNoTemporaryRedirects = 0x2;  // 302, 303, 307
constexpr int HttpNoPermanentRedirects = 0x4;  // 301, 308
constexpr int HttpSecure = 0x8;                // set by the client for https: URLs
constexpr int HttpHead = 0x20;                 // status and headers only

// Results other than an HTTP status.
enum HttpClientError : int {
    HttpReceiveFailed = 1001,
    HttpNotHttp = 1002,        // the status line had no blank
    HttpEmptyUrl = 1004,       // the URL or the request target is empty
    HttpNotConnected = 1005,   // not connected, or establishing the connection failed
    HttpAborted = 1006,        // by the progress callback
    HttpIdleTimeout = 1007,    // nothing received for longer than the idle timeout
    HttpResolveFailed = 1008,  // resolving the host name failed
    HttpSocketFailed = 1009,   // creating the socket failed
    HttpSendFailed = 1012,
    HttpPeerReset = 1014,  // the connection closed before the expected data arrived
};

constexpr bool HttpSucceeded(int result)
{
    return result >= 200 && result <= 299;
}

// Bounds on what a server may send.
constexpr int kLongestResponseLine = 16384;
constexpr int kMostResponseHeaders = 256;
constexpr int kLongestResponseBody = 16 * 1024 * 1024;

constexpr int kProgressTotal = 10000;
constexpr int kMostRequestsPerCall = 10;

// position is 0..total (total is 10,000); text is the stage's name, or null
// for a pure position update. Returns true to abort.
using HttpProgress = bool (*)(int position, int total, const char* text, void* userData);

class HttpClient {
public:
    HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // One complete exchange with its redirects; returns the last HTTP status
    // or a client error. headerBlock is appended after the standard headers
    // (for a POST it ends with the blank line and the body, see
    // BuildFormData). server, when given, replaces name resolution for the
    // first host; local, when given, is bound before connecting. The
    // response body goes into body when one is given.
    int HttpRequest(const String& url, int flags, const String& headerBlock, String* body,
                    HttpProgress progress = nullptr, void* userData = nullptr, const IP_Address& server = {},
                    const IP_Address& local = {});

    // The value of a response header (the name is looked up lower-cased);
    // null when absent.
    const String* ResponseHeader(const char* name);
    // The header as a decimal number when it starts with a digit (saturating
    // at 0x7FFFFFFF); 0x80000000 otherwise.
    int ResponseHeaderInt(const char* name);

    const String& ContentType() const { return contentType_; }
    const String& ContentSubtype() const { return contentSubtype_; }
    const String& Charset() const { return charset_; }
    // The host as sent in "Host:" by the last request.
    const String& Host() const { return host_; }
    int Port() const { return port_; }
    // The socket layer's error code after a failure.
    int LastSocketError() const { return lastSocketError_; }

    // The longest time without receiving a byte; 60,000 ms unless changed.
    void SetIdleTimeout(std::uint32_t ms) { idleTimeout_ = ms; }

private:
    // Steps of one request; each returns kContinue or the call's result.
    int TakeUrl(const String& url, int& flags, String& hostPart, String& target);
    int Exchange(const String& hostPart, const String& target, int flags, const String& headerBlock,
                 String* body, const IP_Address& server);
    int Connect(const String& hostPart, int flags, const IP_Address& server);
    int SendRequest(const String& target, int flags, const String& headerBlock);
    int ReceiveResponse(int flags, String* body);
    int ReceiveStatus(int& status);
    int ReceiveHeaders();
    int ReceiveBody(String* body, int status);
    int ReceiveChunks(String* body);
    int ReceiveCount(String* body, int count);
    int ReceiveUntilClosed(String* body);
    void ReadContentType();
    // The next URL when the response is a redirect that the flags follow;
    // a 303 turns a POST into a GET, without its header block and body.
    bool FollowRedirect(int status, int& flags, String& headerBlock, String& next);

    // Receiving: one socket read of at most 4,096 bytes into received_.
    int ReadMore();
    // The next line without its line break.
    int ReadLine(String& line);
    // n bytes from the received data into body (when given).
    int ReadBytes(String* body, int n);
    // Starts a progress stage; true when the callback aborts.
    bool BeginStage(int start, int range, const char* text, int expected);
    bool Report(int position, const char* text);
    bool ReportReceived();

    static constexpr int kContinue = 0;
    static constexpr int kPeerClosed = -1;

    Socket connection_;
    int port_ = 80;
    std::uint32_t connectTimeout_ = 30000;
    String host_;
    IP_Address localAddress_;
    String currentUrl_;
    List<String, String> headers_;
    String contentType_;
    String contentSubtype_;
    String charset_;
    int progressPosition_ = 0;
    int progressTotal_ = kProgressTotal;
    std::uint32_t idleTimeout_ = 60000;
    std::uint32_t lastReceiveTick_ = 0;
    int lastSocketError_ = 0;
    HttpProgress progress_ = nullptr;
    void* userData_ = nullptr;

    String received_;
    int consumed_ = 0;
    int stageStart_ = 0;
    int stageRange_ = 0;
    int stageExpected_ = 0;
    int stageReceived_ = 0;
};
