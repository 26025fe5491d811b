// Connecting and sending the request of one exchange.
#include "net/HttpClient.h"

#include "net/DnsResolver.h"

#include <winsock2.h>

namespace {

// Both lie on the 0 to 10,000 progress scale, ahead of the receiving stages that begin at 750.
constexpr int kConnectingPosition = 0;
constexpr int kQueryingPosition = 500;

// A host that ends in ':' and a port number loses both; returns the port
// number, or 0 when there is none.
int CutPort(String& host)
{
    // "a.example:8080" becomes "a.example" and 8080. Where 0 is returned, as for "a.example:" or
    // "a.example:70000", the host keeps its text unchanged.
    const int colon = host.FindLastChar(':');
    if (colon < 0 || colon == host.Length() - 1)
        return 0;
    int port = 0;
    for (int i = colon + 1; i < host.Length(); ++i) {
        const char c = host.At(i);
        if (c < '0' || c > '9')
            return 0;
        port = port * 10 + (c - '0');
        // Tested after each digit, so a long run of digits cannot overflow port.
        if (port > 65535)
            return 0;
    }
    if (port == 0)
        return 0;
    host.SetLength(colon);
    return port;
}

}  // namespace

int HttpClient::Exchange(const String& hostPart, const String& target, int flags, const String& headerBlock,
                         String* body, const IP_Address& server)
{
    // Each step runs only if the one before it returned kContinue; the first other value is the
    // result of the exchange.
    int result = Connect(hostPart, flags, server);
    if (result == kContinue)
        result = SendRequest(target, flags, headerBlock);
    if (result == kContinue)
        result = ReceiveResponse(flags, body);
    return result;
}

int HttpClient::Connect(const String& hostPart, int flags, const IP_Address& server)
{
    if (Report(kConnectingPosition, "Connecting..."))
        return HttpAborted;
    // Ends the connection of an earlier exchange, which a repeated request may still have open.
    connection_.Close();
    String host = hostPart;
    if (const int port = CutPort(host))
        port_ = port;
    // Without transport security an https: exchange would go out in clear.
    if (flags & HttpSecure) {
        lastSocketError_ = WSAEPROTONOSUPPORT;
        return HttpNotConnected;
    }
    // An address passed in skips the resolver. Any resolver failure is recorded under the same
    // socket error code.
    IP_Address address = server;
    if (address.IsNone() && ResolveHost(host, address) != ResolveSucceeded) {
        lastSocketError_ = WSAHOST_NOT_FOUND;
        return HttpResolveFailed;
    }
    if (!connection_.Create()) {
        lastSocketError_ = connection_.LastError();
        return HttpSocketFailed;
    }
    connection_.SetRemote(address, port_);
    // Bind runs only when a local address was given, and a failed Bind keeps Connect from being
    // tried.
    if ((!localAddress_.IsNone() && !connection_.Bind(localAddress_)) ||
        !connection_.Connect(connectTimeout_)) {
        lastSocketError_ = connection_.LastError();
        connection_.Close();
        return HttpNotConnected;
    }
    // Set only once connected, with the port already cut off; SendRequest puts it into the Host
    // line and FollowRedirect builds root-relative URLs on it.
    host_ = host;
    return kContinue;
}

int HttpClient::SendRequest(const String& target, int flags, const String& headerBlock)
{
    if (!(connection_.State() & SocketConnected)) {
        lastSocketError_ = WSAENOTCONN;
        return HttpNotConnected;
    }
    String path = target;
    path.Trim();
    if (path.IsEmpty())
        return HttpEmptyUrl;
    if (Report(kQueryingPosition, "Querying..."))
        return HttpAborted;
    // HttpPost takes precedence when HttpHead is set as well.
    const char* method = flags & HttpPost ? "POST" : flags & HttpHead ? "HEAD" : "GET";
    String request;
    request.AppendAll(method, " ", path.Data(), " HTTP/1.1\r\nHost: ", host_.Data(), "\r\n", nullptr);
    // A block that names its own User-Agent replaces the default one, so the header is not sent
    // twice.
    if (!headerBlock.Contains("User-Agent:"))
        request.Append("User-Agent: Marrow 14.0\r\n");
    request.Append(headerBlock);
    // For a request without a body this is the blank line that ends the headers, also when the
    // block is empty.
    request.Append("\r\n");
    if (!connection_.Send(request.Data(), request.Length())) {
        lastSocketError_ = connection_.LastError();
        return HttpSendFailed;
    }
    return kContinue;
}
