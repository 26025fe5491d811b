/*
 * Runs HttpClient against a ScriptedServer on the local machine and checks result codes, bodies
 * and the exact bytes of the requests. Tests hand their replies to HttpExchange::Request, which
 * starts a fresh server, runs one HttpRequest and leaves server, client and body in the fixture
 * for the checks that follow. The parameterised suites derive from that fixture and send tables of
 * replies, redirect targets and redirect flags down the same path. Tests that watch progress call
 * HttpRequest themselves, because Request passes no callback. In the expectations a plain HTTP
 * status is the server's answer, while codes from 1001 up are the client's own.
 */
#include "net/HttpClient.h"

#include "net/FormData.h"
#include "net/SystemResolver.h"
#include "tests/support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <vector>

namespace {

// Copies by length, so a zero byte inside the text does not cut the comparison short.
std::string Bytes(const String& text)
{
    return std::string(text.Data(), text.Length());
}

// Takes what lies between the first two blanks. In "GET /a HTTP/1.1" these stand at 3 and 6, so
// start is 4 and two characters are returned.
std::string RequestPath(const ReceivedRequest& request)
{
    const std::size_t start = request.text.find(' ') + 1;
    return request.text.substr(start, request.text.find(' ', start) - start);
}

std::string Method(const ReceivedRequest& request)
{
    return request.text.substr(0, request.text.find(' '));
}

// Leaves the other fields at their defaults, so a test spells out each byte of the reply itself,
// malformed status lines and missing lengths included.
ScriptedReply Raw(const std::string& bytes)
{
    ScriptedReply reply;
    reply.bytes = bytes;
    return reply;
}

// The status carries its reason phrase, as in "302 Found", and the location goes out unchanged,
// relative or absolute.
ScriptedReply Redirect(const std::string& status, const std::string& location)
{
    return Reply(status, "Location: " + location + "\r\n", "");
}

// GoogleTest builds a new fixture for each test, so no headers, timeout or body carry over.
// Members go in reverse order: the client is destroyed before the server it talked to.
class HttpExchange : public ::testing::Test {
protected:
    // Runs one HttpRequest against a server playing the script.
    int Request(std::vector<ScriptedReply> script, const std::string& path, int flags = 0,
                const String& headerBlock = String())
    {
        // A second call would replace the server and with it the recorded requests.
        server_ = std::make_unique<ScriptedServer>(std::move(script));
        EXPECT_TRUE(server_->Listening());
        return client_.HttpRequest(String(server_->Url(path).c_str()), flags, headerBlock, &body_);
    }
    // Hands out a copy. Tests that look at several requests in detail keep the vector instead of
    // holding a reference into a temporary.
    std::vector<ReceivedRequest> Requests() { return server_->Requests(); }

    std::unique_ptr<ScriptedServer> server_;
    HttpClient client_;
    String body_;
};

TEST_F(HttpExchange, SendsTheRequestLinesWithTheHostWithoutItsPort)
{
    EXPECT_EQ(Request({Reply("200 OK", "", "fine")}, "/path/page?x=1&y=%20"), 200);
    EXPECT_EQ(Bytes(body_), "fine");
    ASSERT_EQ(Requests().size(), 1u);
    // The query and its %20 must pass through unchanged. The port appears in client_.Port() but
    // not in the Host line.
    EXPECT_EQ(Requests()[0].text,
              "GET /path/page?x=1&y=%20 HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Marrow 14.0\r\n\r\n");
    EXPECT_EQ(client_.Port(), server_->Port());
    EXPECT_STREQ(client_.Host().Data(), "127.0.0.1");
}

// A request line needs a target, so an empty path has to be sent as a slash.
TEST_F(HttpExchange, AUrlWithoutPathAsksForTheRoot)
{
    EXPECT_EQ(Request({Reply("200 OK", "", "")}, ""), 200);
    EXPECT_EQ(RequestPath(Requests()[0]), "/");
}

TEST_F(HttpExchange, AUserAgentOfTheCallerReplacesTheStandardOne)
{
    // The block brings its own line ends and the client adds just the empty line that closes the
    // headers. Since the block names a User-Agent, the standard line must not appear as well.
    EXPECT_EQ(Request({Reply("200 OK", "", "")}, "/", 0, String("User-Agent: Tester\r\nX-Name: a b\r\n")),
              200);
    EXPECT_EQ(Requests()[0].text,
              "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Tester\r\nX-Name: a b\r\n\r\n");
}

// The block goes out byte for byte as BuildFormData made it, non-ASCII characters included. The
// closing line break that ends the headers of a GET therefore follows the whole block here.
TEST_F(HttpExchange, APostCarriesTheFormDataAndOneMoreLineBreak)
{
    String block;
    BuildFormData(block, "name", "\xC4\xB2ssel Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC & % ^ ( ) ! ' ;",
                  nullptr);
    EXPECT_EQ(Request({Reply("200 OK", "", "thanks")}, "/report", HttpPost, block), 200);
    EXPECT_EQ(Requests()[0].text, "POST /report HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Marrow 14.0\r\n" +
                                      Bytes(block) + "\r\n");
}

TEST_F(HttpExchange, AHeadRequestReadsNoBody)
{
    // The announced body never comes; a HEAD does not wait for it.
    ScriptedReply reply = Raw("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nETag: \"x\"\r\n\r\n");
    // With the connection left open, a client that tried to read the 5 announced bytes would get
    // neither data nor a close, and could not end in 200.
    reply.holdOpen = true;
    EXPECT_EQ(Request({reply}, "/file", HttpHead), 200);
    EXPECT_EQ(Method(Requests()[0]), "HEAD");
    ASSERT_NE(client_.ResponseHeader("etag"), nullptr);
    EXPECT_TRUE(body_.IsEmpty());
}

// One reply with the result and body it must lead to. For failures the body is what had been
// stored before the error, not necessarily empty.
struct BodyCase {
    const char* name;
    ScriptedReply reply;
    int result;
    std::string body;
};

// GoogleTest finds this overload through the namespace of the type. Without it a failure would
// show the raw bytes of the struct instead of the case's name.
void PrintTo(const BodyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Sending in small pieces lets line ends, chunk sizes and data be split between two receives,
// which a reply sent at once hardly ever shows.
ScriptedReply InPieces(ScriptedReply reply, std::size_t size)
{
    reply.pieceSize = size;
    return reply;
}

class BodyTable : public HttpExchange, public ::testing::WithParamInterface<BodyCase> {};

// The body is compared for failing cases too, so a change in how much is kept before an error
// shows up here.
TEST_P(BodyTable, EndsInItsResult)
{
    const BodyCase& c = GetParam();
    EXPECT_EQ(Request({c.reply}, "/body"), c.result);
    EXPECT_EQ(Bytes(body_), c.body);
}

// The coding name is capitalised and the second chunk size has an extension after the semicolon,
// so the client must ignore case and read just the 3. Has to stand before kBodies, whose
// initialiser copies it: within one file such objects are built in order of definition.
const std::string kChunked5And3 = "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n"
                                  "5\r\nHello\r\n3;name=value\r\nabc\r\n0\r\n\r\n";

// A body ends by chunks, by length or by the close of the connection: with length 6, "exactly"
// becomes "exactl". 1001 marks malformed or oversized framing, 1002 an unusable status line, 1014
// a connection closed too early. Chunk sizes are hexadecimal, so 1000001 is 16 MiB plus one byte,
// and FFFFFFFFFFFF needs 48 bits. Where size 2 is followed by "abc", "ab" is stored before the "c"
// turns up in place of the line end. A cut-off body keeps its "abc", while a bad length is refused
// before anything is stored.
const BodyCase kBodies[] = {
    {"chunked 5 and 3", Raw(kChunked5And3), 200, "Helloabc"},
    {"chunked in pieces of 3", InPieces(Raw(kChunked5And3), 3), 200, "Helloabc"},
    {"length", Raw("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nexactly"), 200, "exactl"},
    {"length in pieces", InPieces(Raw("HTTP/1.1 201 Created\r\nContent-Length: 10\r\n\r\n0123456789"), 4),
     201, "0123456789"},
    {"until closed", Raw("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nto the end\r\n"), 200,
     "to the end\r\n"},
    {"404 until closed", Raw("HTTP/1.1 404 Not Found\r\n\r\nmissing"), 404, "missing"},
    {"LF only", Raw("HTTP/1.0 200 OK\nContent-Length: 2\n\nok"), 200, "ok"},
    {"no body after 204", Raw("HTTP/1.1 204 No Content\r\nContent-Length: 7\r\n\r\n"), 204, ""},
    {"header line without colon", Raw("HTTP/1.1 200 OK\r\nno colon here\r\nContent-Length: 1\r\n\r\n!"), 200,
     "!"},
    {"chunk size overflow", Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFF\r\nx"),
     1001, ""},
    {"chunk size beyond the body bound",
     Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000001\r\n"), 1001, ""},
    {"chunk size without digits", Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"), 1001,
     ""},
    {"chunk longer than its size",
     Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n"), 1001, "ab"},
    {"chunked cut off", Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nabc"), 1014, "abc"},
    {"length cut off", Raw("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"), 1014, "abc"},
    {"length not a number", Raw("HTTP/1.1 200 OK\r\nContent-Length: many\r\n\r\nabc"), 1001, ""},
    {"length beyond the body bound", Raw("HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\nabc"), 1001,
     ""},
    {"status line without blank", Raw("HTTP/1.1-200-OK\r\n\r\n"), 1002, ""},
    {"status that is no number", Raw("HTTP/1.1 OK\r\n\r\n"), 1002, ""},
    {"status of four digits", Raw("HTTP/1.1 2000 OK\r\n\r\n"), 1002, ""},
    {"closed before the status", Raw(""), 1014, ""},
    {"closed inside the headers", Raw("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n"), 1014, ""},
    {"status line of a mebibyte", Raw("HTTP/1.1 200 " + std::string(1 << 20, 'x')), 1001, ""},
    {"header line of a mebibyte", Raw("HTTP/1.1 200 OK\r\nX-Long: " + std::string(1 << 20, 'x') + "\r\n\r\n"),
     1001, ""},
};

// The tests are numbered by row, so Answers/BodyTable.EndsInItsResult/0 is the first entry.
// Inserting a row shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Answers, BodyTable, ::testing::ValuesIn(kBodies));

TEST_F(HttpExchange, TooManyHeaderLinesEndIn1001)
{
    std::string reply = "HTTP/1.1 200 OK\r\n";
    // The loop includes its bound and so adds one line more than kMostResponseHeaders. Each name
    // is different, so the lines cannot collapse into one entry of the table.
    for (int i = 0; i <= kMostResponseHeaders; ++i)
        reply += "X-" + std::to_string(i) + ": v\r\n";
    EXPECT_EQ(Request({Raw(reply + "Content-Length: 0\r\n\r\n")}, "/"), 1001);
}

// Covers storing and reading together: names match in any case, a repeated name keeps its last
// value, and the blanks around "second" are trimmed.
TEST_F(HttpExchange, TheHeaderTableHasLowerCaseNamesAndTheLaterOfTwoValues)
{
    EXPECT_EQ(
        Request(
            {Raw("HTTP/1.1 200 OK\r\nX-Count: 42 apples\r\nX-Twice: first\r\nX-TWICE:   second  \r\n"
                 "X-Word: none\r\nContent-Type: Text/Plain; Charset=\"UTF-8\"\r\nContent-Length: 0\r\n\r\n")},
            "/"),
        200);
    ASSERT_NE(client_.ResponseHeader("X-Twice"), nullptr);
    EXPECT_STREQ(client_.ResponseHeader("x-twice")->Data(), "second");
    // The leading digits count and the rest of "42 apples" is ignored.
    EXPECT_EQ(client_.ResponseHeaderInt("X-Count"), 42);
    // The smallest int stands for "no number". A header without digits and an absent one give the
    // same value, so a caller who must tell them apart asks ResponseHeader, which returns null for
    // the absent one.
    EXPECT_EQ(client_.ResponseHeaderInt("x-word"), static_cast<int>(0x80000000u));
    EXPECT_EQ(client_.ResponseHeaderInt("absent"), static_cast<int>(0x80000000u));
    EXPECT_EQ(client_.ResponseHeader("absent"), nullptr);
    // The Content-Type value is split at the slash and the charset parameter, lower-cased, and
    // freed of its quotes.
    EXPECT_STREQ(client_.ContentType().Data(), "text");
    EXPECT_STREQ(client_.ContentSubtype().Data(), "plain");
    EXPECT_STREQ(client_.Charset().Data(), "utf-8");
}

// The expected text depends on the machine's ANSI code page, so it is computed by way of UTF-16
// with "?" for characters the page lacks, not written down.
TEST_F(HttpExchange, AUtf8TextBodyArrivesInTheAnsiCodePage)
{
    const std::string text = "\xC4\xB2ssel Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC & % ^ ( ) ! ' ;";
    EXPECT_EQ(Request({Reply("200 OK", "Content-Type: text/plain; charset=utf-8\r\n", text)}, "/"), 200);
    String expected;
    String wide;
    String::MultiToWide(text.data(), static_cast<int>(text.size()), wide, CP_UTF8);
    String::WideToMulti(wide.DataW(), wide.LengthW(), expected, CP_ACP, "?");
    EXPECT_EQ(Bytes(body_), Bytes(expected));
    // Shows that a conversion took place at all. This presumes an ANSI code page other than UTF-8.
    EXPECT_NE(Bytes(body_), text);
}

// The charset alone does not start a conversion. With a type other than text the bytes must arrive
// unchanged.
TEST_F(HttpExchange, OtherBodiesStayAsTheyCame)
{
    const std::string bytes = "\xC3\xA9\x00\xFF";
    EXPECT_EQ(
        Request({Reply("200 OK", "Content-Type: application/octet-stream; charset=utf-8\r\n", bytes)}, "/"),
        200);
    EXPECT_EQ(Bytes(body_), bytes);
}

// The server plays one reply per request. The repeat must equal the first request byte for byte,
// and "busy" from the failed attempt must not remain in the body.
TEST_F(HttpExchange, AServerErrorIsAskedOnceMore)
{
    EXPECT_EQ(
        Request({Reply("500 Internal Server Error", "", "busy"), Reply("200 OK", "", "done")}, "/again"),
        200);
    EXPECT_EQ(Bytes(body_), "done");
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[1].text, Requests()[0].text);
}

// There is one repeat and no more: the 200 in third place stays unplayed, and the second 500 is
// returned.
TEST_F(HttpExchange, ASecondServerErrorIsTheResult)
{
    EXPECT_EQ(
        Request({Reply("500 Oops", "", ""), Reply("500 Oops", "", "still"), Reply("200 OK", "", "")}, "/"),
        500);
    EXPECT_EQ(Requests().size(), 2u);
}

// Reply number i points to /hop i, so the tenth request asks for /hop9 and is answered with a
// redirect to /hop10 that is no longer followed. Just that tenth reply is a 307, which tells its
// status apart from the earlier 302s.
TEST_F(HttpExchange, ElevenRedirectsEndAfterTenRequestsWithTheTenthStatus)
{
    std::vector<ScriptedReply> script;
    for (int i = 1; i <= 11; ++i)
        script.push_back(
            Redirect(i == 10 ? "307 Temporary Redirect" : "302 Found", "/hop" + std::to_string(i)));
    EXPECT_EQ(Request(script, "/hop0"), 307);
    const std::vector<ReceivedRequest> requests = Requests();
    ASSERT_EQ(requests.size(), 10u);
    EXPECT_EQ(RequestPath(requests[9]), "/hop9");
}

// The client does not stop at the first repeated URL; the count of requests ends the loop. Twelve
// replies keep the script from running out before that.
TEST_F(HttpExchange, ARedirectLoopEndsAfterTenRequests)
{
    std::vector<ScriptedReply> script(12, Redirect("301 Moved Permanently", "/loop"));
    EXPECT_EQ(Request(script, "/loop"), 301);
    EXPECT_EQ(Requests().size(), 10u);
}

// Comparing the whole second request shows that the method changed and that nothing of the form
// block was sent again.
TEST_F(HttpExchange, A303AfterAPostBecomesAGetWithoutTheBody)
{
    String block;
    BuildFormData(block, "a", "1", nullptr);
    EXPECT_EQ(Request({Redirect("303 See Other", "/result"), Reply("200 OK", "", "seen")}, "/form", HttpPost,
                      block),
              200);
    const std::vector<ReceivedRequest> requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(Method(requests[0]), "POST");
    EXPECT_EQ(requests[1].text, "GET /result HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Marrow 14.0\r\n\r\n");
}

// Unlike a 303, a 307 repeats both method and data.
TEST_F(HttpExchange, A307AfterAPostStaysAPost)
{
    String block;
    BuildFormData(block, "a", "1", nullptr);
    EXPECT_EQ(Request({Redirect("307 Temporary Redirect", "/other"), Reply("200 OK", "", "")}, "/form",
                      HttpPost, block),
              200);
    ASSERT_EQ(Requests().size(), 2u);
    // "POST /other HTTP/" has 17 characters, so method, target and the blank after it are compared
    // while the version is left open.
    EXPECT_EQ(Requests()[1].text.substr(0, 17), "POST /other HTTP/");
    // This line comes from the form block, so finding it shows that the data was sent a second
    // time.
    EXPECT_NE(Requests()[1].text.find("Content-Disposition"), std::string::npos);
}

// The path first asked for, the Location sent back, and the path the second request must carry.
struct LocationCase {
    const char* from;
    const char* location;
    const char* to;
};

void PrintTo(const LocationCase& c, std::ostream* os)
{
    *os << c.from << " + " << c.location;
}

class RelativeRedirect : public HttpExchange, public ::testing::WithParamInterface<LocationCase> {};

TEST_P(RelativeRedirect, ResolvesAgainstTheCurrentUrl)
{
    const LocationCase& c = GetParam();
    EXPECT_EQ(Request({Redirect("302 Found", c.location), Reply("200 OK", "", "")}, c.from), 200);
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(RequestPath(Requests()[1]), c.to);
}

// A relative location replaces what follows the last slash of the current URL, and a slash inside
// the query counts too: "/dir/sub/page?q=a/b" with "next" gives "/dir/sub/page?q=a/next". A
// location with a leading slash replaces the whole path. With an empty path the slash is supplied,
// giving "/start".
const LocationCase kLocations[] = {
    {"/dir/page", "next.html", "/dir/next.html"},
    {"/dir/sub/page?q=a/b", "next", "/dir/sub/page?q=a/next"},
    {"/dir/page", "/root/other", "/root/other"},
    {"", "start", "/start"},
};

INSTANTIATE_TEST_SUITE_P(Locations, RelativeRedirect, ::testing::ValuesIn(kLocations));

// The target is a second server on a port of its own, so the client has to take over the host part
// as well and open a new connection. The body and the request recorded there prove it.
TEST_F(HttpExchange, AnAbsoluteRedirectReplacesTheUrl)
{
    auto second = std::make_unique<ScriptedServer>(std::vector<ScriptedReply>{Reply("200 OK", "", "there")});
    EXPECT_EQ(Request({Redirect("301 Moved", second->Url("/moved"))}, "/old"), 200);
    EXPECT_EQ(Bytes(body_), "there");
    ASSERT_EQ(second->Requests().size(), 1u);
    EXPECT_EQ(RequestPath(second->Requests()[0]), "/moved");
}

// A redirect status and the flag that forbids following it.
struct ExcludedRedirect {
    const char* status;
    int flags;
};

void PrintTo(const ExcludedRedirect& c, std::ostream* os)
{
    *os << c.status;
}

class RedirectFlags : public HttpExchange, public ::testing::WithParamInterface<ExcludedRedirect> {};

TEST_P(RedirectFlags, AnExcludedKindIsTheResult)
{
    const ExcludedRedirect& c = GetParam();
    // A 200 stands ready, so a redirect followed in spite of the flag would change both the result
    // and the count. stoi reads the leading digits: "301 Moved" gives 301.
    EXPECT_EQ(Request({Redirect(c.status, "/next"), Reply("200 OK", "", "")}, "/", c.flags),
              std::stoi(c.status));
    EXPECT_EQ(Requests().size(), 1u);
}

// The permanent flag covers 301 and 308, the temporary one 302, 303 and 307.
const ExcludedRedirect kExcluded[] = {
    {"301 Moved", HttpNoPermanentRedirects},     {"308 Permanent", HttpNoPermanentRedirects},
    {"302 Found", HttpNoTemporaryRedirects},     {"303 See Other", HttpNoTemporaryRedirects},
    {"307 Temporary", HttpNoTemporaryRedirects},
};

INSTANTIATE_TEST_SUITE_P(Flags, RedirectFlags, ::testing::ValuesIn(kExcluded));

// Without a target there is nothing to follow, so the 302 itself is returned and the second reply
// stays unused.
TEST_F(HttpExchange, ARedirectWithoutLocationIsTheResult)
{
    EXPECT_EQ(Request({Reply("302 Found", "", ""), Reply("200 OK", "", "")}, "/"), 302);
    EXPECT_EQ(Requests().size(), 1u);
}

// Of 100 announced bytes 4 arrive and the connection stays open, so nothing but the timeout can
// end the wait. It must be set before Request, which runs the whole exchange.
TEST_F(HttpExchange, ASlowServerTripsTheIdleTimeout)
{
    ScriptedReply reply = Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nsome");
    reply.holdOpen = true;
    client_.SetIdleTimeout(400);
    EXPECT_EQ(Request({reply}, "/slow"), 1007);
}

struct Stage {
    int position;
    int total;
    std::string text;
};

// What Record gathers during one exchange. abortAt names the stage at which it asks the client to
// stop.
struct ProgressLog {
    std::vector<Stage> stages;
    std::string abortAt;
    int updates = 0;
    bool positionsInRange = true;
};

// A call with a text begins a stage; one without merely moves the position and is counted.
// Returning true asks the client to abort. userData must point to a ProgressLog that outlives the
// exchange.
bool Record(int position, int total, const char* text, void* userData)
{
    auto* log = static_cast<ProgressLog*>(userData);
    // Stands before the null check so that plain updates are range-checked too.
    if (position < 0 || position > total || total != kProgressTotal)
        log->positionsInRange = false;
    if (!text) {
        ++log->updates;
        return false;
    }
    log->stages.push_back({position, total, text});
    return log->abortAt == text;
}

TEST_F(HttpExchange, ProgressReportsEveryStageInOrder)
{
    // 2000 bytes in pieces of 500 spread the download over several receives, which gives the
    // client occasion for updates between the stages.
    server_ = std::make_unique<ScriptedServer>(
        std::vector<ScriptedReply>{InPieces(Reply("200 OK", "", std::string(2000, 'b')), 500)});
    ProgressLog log;
    EXPECT_EQ(client_.HttpRequest(String(server_->Url("/").c_str()), 0, String(), &body_, Record, &log), 200);
    const std::vector<std::pair<int, std::string>> expected = {{0, "Connecting..."},
                                                               {500, "Querying..."},
                                                               {750, "Receiving status..."},
                                                               {1000, "Receiving headers..."},
                                                               {1250, "Downloading..."}};
    // An ASSERT, because the loop below indexes both lists by the expected size.
    ASSERT_EQ(log.stages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.stages[i].position, expected[i].first);
        EXPECT_EQ(log.stages[i].text, expected[i].second);
    }
    EXPECT_GT(log.updates, 0);
    EXPECT_TRUE(log.positionsInRange);
}

// The rest of the body never comes, so the abort has to take effect without waiting for it. No
// stage may be reported after the one that was refused.
TEST_F(HttpExchange, ACallbackThatAbortsEndsTheExchange)
{
    ScriptedReply reply = Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nsome");
    reply.holdOpen = true;
    server_ = std::make_unique<ScriptedServer>(std::vector<ScriptedReply>{reply});
    ProgressLog log;
    log.abortAt = "Downloading...";
    EXPECT_EQ(client_.HttpRequest(String(server_->Url("/").c_str()), 0, String(), &body_, Record, &log),
              1006);
    EXPECT_EQ(log.stages.back().text, "Downloading...");
}

// A 304 has no body whatever its headers say. This one gives no length and stays open, so a client
// reading until the close would hang; the download stage must not even begin.
TEST_F(HttpExchange, NoBodyStatusDoesNotWaitForTheConnectionToClose)
{
    ScriptedReply reply = Raw("HTTP/1.1 304 Not Modified\r\nETag: \"1\"\r\n\r\n");
    reply.holdOpen = true;
    server_ = std::make_unique<ScriptedServer>(std::vector<ScriptedReply>{reply});
    ProgressLog log;
    EXPECT_EQ(client_.HttpRequest(String(server_->Url("/").c_str()), 0, String(), &body_, Record, &log), 304);
    EXPECT_EQ(log.stages.back().text, "Receiving headers...");
}

// Blanks, a bare scheme or slashes alone leave no host to connect to. The null body pointer shows
// that a caller may do without the body.
TEST(HttpClient, AnEmptyUrlEndsIn1004)
{
    for (const char* url : {"", "  ", "http://", "https:///", "// /path"}) {
        HttpClient client;
        EXPECT_EQ(client.HttpRequest(String(url), 0, String(), nullptr), HttpEmptyUrl) << url;
    }
}

TEST(HttpClient, ARefusedConnectionEndsIn1005WithTheSocketError)
{
    int port;
    {
        // The server is gone at the end of the block, which leaves a port number on which nothing
        // listens any more.
        ScriptedServer closed({});
        port = closed.Port();
    }
    HttpClient client;
    EXPECT_EQ(client.HttpRequest(String(("http://127.0.0.1:" + std::to_string(port) + "/").c_str()), 0,
                                 String(), nullptr),
              HttpNotConnected);
    EXPECT_EQ(client.LastSocketError(), WSAECONNREFUSED);
}

// The server listens on the very port the URL names, so the wait at the end would catch a
// connection that sent the request unencrypted.
TEST(HttpClient, AnHttpsUrlIsRefusedBeforeAnythingIsSent)
{
    ScriptedServer server({Reply("200 OK", "", "")});
    HttpClient client;
    const std::string url = "https://127.0.0.1:" + std::to_string(server.Port()) + "/secret";
    EXPECT_EQ(client.HttpRequest(String(url.c_str()), 0, String(), nullptr), HttpNotConnected);
    EXPECT_EQ(client.LastSocketError(), WSAEPROTONOSUPPORT);
    EXPECT_FALSE(server.WaitForRequests(1, 300));
}

// The port is taken from the scheme before the refusal, so it can be read although nothing was
// connected.
TEST(HttpClient, AnHttpsUrlWithoutPortSelects443)
{
    HttpClient client;
    EXPECT_EQ(client.HttpRequest(String("https://127.0.0.1/"), 0, String(), nullptr), HttpNotConnected);
    EXPECT_EQ(client.Port(), 443);
}

// Makes any name that reaches the system lookup fail, so a test needs no network and notices
// unwanted lookups.
int FailEveryName(const char*, HostAnswer&)
{
    return WSAHOST_NOT_FOUND;
}

TEST(HttpClient, AnUnresolvableHostEndsIn1008)
{
    // The lookup is replaced for the whole process and must be put back before the test ends. An
    // ASSERT in between could return early and leave later tests unable to resolve names.
    const SystemHostLookup previous = ReplaceSystemHostLookup(FailEveryName);
    HttpClient client;
    EXPECT_EQ(client.HttpRequest(String("http://nowhere.http-client.test/"), 0, String(), nullptr),
              HttpResolveFailed);
    ReplaceSystemHostLookup(previous);
}

// Every lookup fails here, so a 200 proves that the given address was used. The Host line still
// carries the name from the URL, in its original case.
TEST(HttpClient, AServerAddressReplacesTheLookupOfTheFirstHost)
{
    const SystemHostLookup previous = ReplaceSystemHostLookup(FailEveryName);
    ScriptedServer server({Reply("200 OK", "", "")});
    HttpClient client;
    const std::string url = "http://Named.Example:" + std::to_string(server.Port()) + "/x";
    EXPECT_EQ(client.HttpRequest(String(url.c_str()), 0, String(), nullptr, nullptr, nullptr,
                                 IP_Address{{127, 0, 0, 1}}, IP_Address{{127, 0, 0, 1}}),
              200);
    // Restored ahead of the ASSERT below, which may leave the test.
    ReplaceSystemHostLookup(previous);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].text,
              "GET /x HTTP/1.1\r\nHost: Named.Example\r\nUser-Agent: Marrow 14.0\r\n\r\n");
}

}  // namespace
