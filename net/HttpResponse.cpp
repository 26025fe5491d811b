// Reading one response: status line, header table, body, content type.
#include "net/HttpClient.h"

#include "core/Win32.h"
#include "net/ContentType.h"

namespace {

constexpr int kHeaderBuckets = 20;
// The stages join up: 750 + 250 = 1,000, 1,000 + 250 = 1,250, and 1,250 + 8,750 = 10,000, the full
// scale.
constexpr int kStatusPosition = 750;
constexpr int kHeadersPosition = 1000;
constexpr int kBodyPosition = 1250;
constexpr int kLineStageRange = 250;
constexpr int kBodyStageRange = 8750;

// Statuses whose responses never carry a body.
bool HasNoBody(int status)
{
    return status < 200 || status == 204 || status == 304;
}

// A chunk size: hexadecimal digits at the start of the line (extensions
// after them are ignored); -1 when there are none or the size is too large.
int ChunkSize(const String& line, int limit)
{
    std::int64_t size = 0;
    int digits = 0;
    for (; digits < line.Length(); ++digits) {
        const char c = line.At(digits);
        int value;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else
            break;
        // "1A;x" gives 1 * 16 + 10 = 26. Checking the limit after each digit stops an endless run
        // of digits before size can overflow.
        size = size * 16 + value;
        if (size > limit)
            return -1;
    }
    return digits > 0 ? static_cast<int>(size) : -1;
}

// The text of a UTF-8 body in the ANSI code page, '?' for what it lacks.
void ConvertUtf8ToAnsi(String& body)
{
    String wide, narrow;
    // The body is replaced only if both conversions succeed; otherwise it stays as received.
    if (String::MultiToWide(body.Data(), body.Length(), wide, CP_UTF8) &&
        String::WideToMulti(wide.DataW(), wide.LengthW(), narrow, CP_ACP, "?"))
        body.Take(narrow);
}

}  // namespace

int HttpClient::ReceiveResponse(int flags, String* body)
{
    // Bytes and idle time of an earlier exchange must not count for this one, and an emptied body
    // keeps the text of a redirect or a repeated 500 out of the final response.
    received_.Free();
    consumed_ = 0;
    lastReceiveTick_ = GetTickCount();
    if (body)
        body->Free();
    contentType_.Free();
    contentSubtype_.Free();
    charset_.Free();
    int status = 0;
    int result = ReceiveStatus(status);
    if (result == kContinue) {
        result = ReceiveHeaders();
        // A HEAD request has what it asked for once the status is known.
        if ((flags & HttpHead) && result != HttpAborted)
            result = status;
    }
    // After a HEAD request result is usually the status by now. That is at least 100 and so never
    // kContinue, which skips the body and returns it below.
    if (result == kContinue) {
        ReadContentType();
        result = ReceiveBody(body, status);
    }
    // kPeerClosed is internal to the receiving steps; callers see HttpPeerReset.
    if (result == kPeerClosed)
        return HttpPeerReset;
    if (result != kContinue)
        return result;
    // Done once the body is complete, since a UTF-8 character may be split between two reads or
    // chunks.
    if (body && contentType_.Equals("text") && charset_.Equals("utf-8"))
        ConvertUtf8ToAnsi(*body);
    return status;
}

int HttpClient::ReceiveStatus(int& status)
{
    if (BeginStage(kStatusPosition, kLineStageRange, "Receiving status...", 0))
        return HttpAborted;
    String line;
    const int result = ReadLine(line);
    if (result != kContinue)
        return result;
    // In "HTTP/1.1 200 OK" the blank is at 8 and the digits at 9 to 11; a fourth digit at 12 is
    // refused. The text before the blank is not examined.
    const int blank = line.FindChar(' ');
    if (blank < 0)
        return HttpNotHttp;
    status = 0;
    for (int i = blank + 1; i < line.Length() && line.At(i) >= '0' && line.At(i) <= '9'; ++i) {
        if (i > blank + 3)
            return HttpNotHttp;
        status = status * 10 + (line.At(i) - '0');
    }
    // Also refuses a line without digits, which leaves status at 0.
    return status >= 100 && status <= 599 ? kContinue : HttpNotHttp;
}

int HttpClient::ReceiveHeaders()
{
    if (BeginStage(kHeadersPosition, kLineStageRange, "Receiving headers...", 0))
        return HttpAborted;
    headers_.Clear();
    headers_.Rehash(kHeaderBuckets);
    // Allows 256 header lines and the blank line that ends them. Lines without a colon are skipped
    // but still counted.
    for (int lines = 0; lines <= kMostResponseHeaders; ++lines) {
        String line;
        const int result = ReadLine(line);
        if (result != kContinue)
            return result;
        if (line.IsEmpty())
            return kContinue;
        const int colon = line.FindChar(':');
        if (colon < 0)
            continue;
        String name = line.Left(colon);
        name.ToLowerAscii();
        // Only the first colon separates, so a value such as a URL keeps its own.
        String value = line.Mid(colon + 1);
        value.Trim();
        headers_.Set(name, value);
    }
    return HttpReceiveFailed;
}

int HttpClient::ReceiveBody(String* body, int status)
{
    if (HasNoBody(status))
        return kContinue;
    // Chunked coding is tested first because it takes precedence over a Content-Length sent along
    // with it.
    const String* encoding = ResponseHeader("transfer-encoding");
    if (encoding && encoding->EqualsNoCase("chunked"))
        return ReceiveChunks(body);
    if (ResponseHeader("content-length")) {
        const int length = ResponseHeaderInt("content-length");
        // A value that is not a number arrives as 0x80000000, which is negative, and a huge one as
        // 0x7FFFFFFF, which is above the limit; both end here.
        if (length < 0 || length > kLongestResponseBody)
            return HttpReceiveFailed;
        return ReceiveCount(body, length);
    }
    // With neither chunks nor a length, a 404 whose body breaks off in an idle timeout still
    // returns 404, with the bytes that arrived.
    const int result = ReceiveUntilClosed(body);
    // The end of the connection is the end of this body; a failure counts
    // only against a 200 (or an abort against anything).
    if (result == kPeerClosed || (status != 200 && result != HttpAborted))
        return kContinue;
    return result;
}

int HttpClient::ReceiveChunks(String* body)
{
    if (BeginStage(kBodyPosition, kBodyStageRange, "Downloading...", 0))
        return HttpAborted;
    int total = 0;
    for (;;) {
        String line;
        int result = ReadLine(line);
        if (result != kContinue)
            return result;
        // The limit is what earlier chunks have left over, so the body as a whole stays within
        // kLongestResponseBody.
        const int size = ChunkSize(line, kLongestResponseBody - total);
        if (size < 0)
            return HttpReceiveFailed;
        // The zero chunk ends the body. Trailer lines after it are not read; the connection is
        // closed rather than used again.
        if (size == 0)
            return kContinue;
        result = ReadBytes(body, size);
        // The data is followed by its own line break, read here as an empty line: "5", "hello",
        // "0" on three lines yields "hello".
        if (result == kContinue)
            result = ReadLine(line);
        if (result != kContinue)
            return result;
        // The chunk must end where its size said.
        if (!line.IsEmpty())
            return HttpReceiveFailed;
        total += size;
    }
}

int HttpClient::ReceiveCount(String* body, int count)
{
    if (BeginStage(kBodyPosition, kBodyStageRange, "Downloading...", count))
        return HttpAborted;
    // A count of 0 succeeds without reading from the socket.
    return ReadBytes(body, count);
}

int HttpClient::ReceiveUntilClosed(String* body)
{
    if (BeginStage(kBodyPosition, kBodyStageRange, "Downloading...", 0))
        return HttpAborted;
    int total = 0;
    for (;;) {
        const int buffered = received_.Length() - consumed_;
        if (buffered > kLongestResponseBody - total)
            return HttpReceiveFailed;
        // Asks for exactly what is buffered, so this cannot reach the socket or fail, and its
        // result is not needed. On the first round these are the bytes that came with the headers.
        ReadBytes(body, buffered);
        total += buffered;
        const int result = ReadMore();
        if (result != kContinue)
            return result;
    }
}

void HttpClient::ReadContentType()
{
    // Without the header the three fields stay empty, as ReceiveResponse left them.
    if (const String* value = ResponseHeader("content-type"))
        ParseContentType(*value, contentType_, contentSubtype_, charset_);
}
