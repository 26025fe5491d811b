/*
 * Runs one call as a chain of exchanges: TakeUrl splits the URL into host and request target,
 * Exchange connects, sends and receives, and FollowRedirect turns a redirect response into the
 * next URL. The chain ends with the first result that is not a followed redirect, or with the
 * tenth request. The port, the host and the base URL of the latest exchange stay in members, where
 * the next step of the chain picks them up.
 */
#include "net/HttpClient.h"

namespace {

constexpr int kDefaultPort = 80;
constexpr int kSecurePort = 443;

}  // namespace

int HttpClient::HttpRequest(const String& url, int flags, const String& headerBlock, String* body,
                            HttpProgress progress, void* userData, const IP_Address& server,
                            const IP_Address& local)
{
    progress_ = progress;
    userData_ = userData;
    localAddress_ = local;
    String nextUrl = url;
    String block = headerBlock;
    IP_Address serverAddress = server;
    bool repeated = false;
    int result = HttpEmptyUrl;
    for (int request = 1;; ++request) {
        String hostPart, target;
        result = TakeUrl(nextUrl, flags, hostPart, target);
        if (result != kContinue)
            break;
        result = Exchange(hostPart, target, flags, block, body, serverAddress);
        // A server error is asked once more, once per call.
        if (result == 500 && !repeated) {
            repeated = true;
            result = Exchange(hostPart, target, flags, block, body, serverAddress);
        }
        connection_.Close();
        if (request == kMostRequestsPerCall || !FollowRedirect(result, flags, block, nextUrl))
            break;
        // The given address belongs to the first host only; a redirect may lead elsewhere, so its
        // host is resolved by name.
        serverAddress = IP_Address{};
    }
    connection_.Close();
    return result;
}

int HttpClient::TakeUrl(const String& url, int& flags, String& hostPart, String& target)
{
    String whole = url;
    whole.Trim();
    String rest = whole;
    // A URL without a scheme leaves port_ and the secure flag as the previous exchange set them.
    if (rest.StripPrefixNoCase("http:")) {
        port_ = kDefaultPort;
        flags &= ~HttpSecure;
    } else if (rest.StripPrefixNoCase("https:")) {
        port_ = kSecurePort;
        flags |= HttpSecure;
    }
    while (rest.StripPrefixChar('/')) {}
    const int hostStart = whole.Length() - rest.Length();
    rest.CutAtFirstOf(kBlanks);
    if (rest.IsEmpty())
        return HttpEmptyUrl;
    const int slash = rest.FindChar('/');
    if (slash < 0) {
        hostPart = rest;
        target.Assign("/");
    } else {
        hostPart = rest.Left(slash);
        target = rest.Mid(slash);
    }
    // The base of relative redirects: the URL cut after the last '/' of its
    // path (a URL without a path counts as ending in "/").
    currentUrl_ = whole.Left(hostStart);
    currentUrl_.Append(hostPart);
    currentUrl_.Append(target.Left(target.FindLastChar('/') + 1));
    return kContinue;
}

bool HttpClient::FollowRedirect(int status, int& flags, String& headerBlock, String& next)
{
    switch (status) {
    case 301:
    case 308:
        if (flags & HttpNoPermanentRedirects)
            return false;
        break;
    case 302:
    case 303:
    case 307:
        if (flags & HttpNoTemporaryRedirects)
            return false;
        break;
    default:
        return false;
    }
    const String* location = ResponseHeader("location");
    if (!location || location->IsEmpty())
        return false;
    // Only a 303 changes the method; 301, 302, 307 and 308 repeat a POST with its block.
    if (status == 303 && (flags & HttpPost)) {
        flags &= ~HttpPost;
        headerBlock.Free();
    }
    // host_ carries neither scheme nor port, so TakeUrl keeps both from the last exchange: "/in"
    // after a request to port 8080 goes to the same host at 8080.
    if (location->At(0) == '/') {
        next = host_;
        next.Append(*location);
    } else if (location->FindChar('/') >= 0) {
        next = *location;
    } else {
        next = currentUrl_;
        next.Append(*location);
    }
    return true;
}

const String* HttpClient::ResponseHeader(const char* name)
{
    String key(name);
    key.ToLowerAscii();
    return headers_.Lookup(key);
}

int HttpClient::ResponseHeaderInt(const char* name)
{
    const String* value = ResponseHeader(name);
    if (!value || value->At(0) < '0' || value->At(0) > '9')
        return static_cast<int>(0x80000000u);
    std::int64_t number = 0;
    for (int i = 0; i < value->Length() && value->At(i) >= '0' && value->At(i) <= '9'; ++i) {
        // number is at most 0x7FFFFFFF before this step, so 64 bits always hold the next value.
        // "12; x" yields 12, "2147483648" yields 0x7FFFFFFF.
        number = number * 10 + (value->At(i) - '0');
        if (number > 0x7FFFFFFF)
            return 0x7FFFFFFF;
    }
    return static_cast<int>(number);
}
