/*
 * Runs FetchUrl and CallAddress against a ScriptedServer on this machine, which hands out prepared
 * replies in order and records the requests it gets. The fixture first calls StartInternet with an
 * agent name, and later tests look for that name in the User-Agent line to tell which client sent
 * a request. The checks cover the result, the last error, what happens to the caller's body text,
 * and the exact bytes sent. The CallAddress tests give the server one reply per expected try, so
 * the number of recorded requests shows whether the second client was used.
 */
#include "net/UrlFetch.h"

#include "net/AddressCall.h"
#include "tests/support/ScriptedServer.h"

#include <gtest/gtest.h>
#include <wininet.h>

#include <string>

namespace {

// Takes the length from the String instead of stopping at a zero byte, so a body is compared in
// full.
std::string Bytes(const String& text)
{
    return std::string(text.Data(), text.Length());
}

// Without a line end, find returns npos and the whole text comes back, so a malformed request
// shows up complete in the failed comparison.
std::string FirstLine(const ReceivedRequest& request)
{
    return request.text.substr(0, request.text.find("\r\n"));
}

class UrlFetch : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartInternet(L"Palisade Tests")); }
};

TEST_F(UrlFetch, AnEmptyUrlFailsWithInvalidName)
{
    // The old content is a marker: a fetch that fails must leave the caller's text as it was.
    String body("old");
    EXPECT_FALSE(FetchUrl(String(), &body, 0, 5000));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_STREQ(body.Data(), "old");
}

TEST_F(UrlFetch, FetchesTheBodyWithTheAcceptLineAndTheCallersHeaders)
{
    ScriptedServer server({Reply("200 OK", "Content-Type: text/plain\r\n", "notified")});
    String body;
    // The query is already escaped. The request line checked below holds the same %20, so the
    // address must be neither decoded nor escaped again to %2520.
    ASSERT_TRUE(FetchUrl(String(server.Url("/notify?v=2.0%20beta").c_str()), &body, FetchNoUi | FetchReload,
                         10000, String("X-Product: Tests\r\n")))
        << GetLastError();
    EXPECT_EQ(Bytes(body), "notified");
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string& request = server.Requests()[0].text;
    EXPECT_EQ(FirstLine(server.Requests()[0]), "GET /notify?v=2.0%20beta HTTP/1.1");
    EXPECT_NE(request.find("\r\nAccept: */*\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nX-Product: Tests\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nUser-Agent: Palisade Tests\r\n"), std::string::npos) << request;
}

TEST_F(UrlFetch, WithoutBodyReadingTheFetchEndsAfterTheResponseHeaders)
{
    ScriptedServer server({Reply("200 OK", "", "unread")});
    // Here the old text must go, although the reply's body is not read: success without a body
    // means an empty string.
    String body("old");
    EXPECT_TRUE(FetchUrl(String(server.Url("/").c_str()), &body, FetchNoBody, 10000));
    EXPECT_TRUE(body.IsEmpty());
}

TEST_F(UrlFetch, AnErrorPageCountsAsFailureOnlyWhenAsked)
{
    // Both replies carry status 200, so only the page's own text can mark it as an error. The
    // mixed case of the title tags and the small "error" keep the match from depending on case.
    const std::string page = "<html><TITLE>error 404</title>nothing here</html>";
    ScriptedServer server({Reply("200 OK", "", page), Reply("200 OK", "", page)});
    String body;
    EXPECT_TRUE(FetchUrl(String(server.Url("/a").c_str()), &body, 0, 10000));
    EXPECT_EQ(Bytes(body), page);
    body.Assign("old");
    EXPECT_FALSE(FetchUrl(String(server.Url("/b").c_str()), &body, FetchError404IsFailure, 10000));
    EXPECT_STREQ(body.Data(), "old");
}

TEST_F(UrlFetch, AServerSlowerThanTheTimeoutFailsTheFetch)
{
    ScriptedReply late = Reply("200 OK", "", "late");
    // The reply comes after 3000 ms while the fetch below allows 500 ms, which leaves a wide
    // margin on a slow machine.
    late.delayMs = 3000;
    ScriptedServer server({late});
    EXPECT_FALSE(FetchUrl(String(server.Url("/").c_str()), nullptr, 0, 500));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
}

TEST_F(UrlFetch, AFailedFetchOfAnHttpAddressIsRepeatedWithTheEnginesOwnClient)
{
    // The first reply fails only because of its title and the flag. The second has an empty body,
    // which is enough for success.
    ScriptedServer server({Reply("200 OK", "", "<title>Error 404</title>"), Reply("200 OK", "", "")});
    EXPECT_TRUE(CallAddress(String(server.Url("/n?v=1").c_str()), FetchError404IsFailure, 10000));
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_NE(server.Requests()[0].text.find("User-Agent: Palisade Tests"), std::string::npos);
    // The whole request is compared, so one more header, or a port in the Host line, would fail
    // the test.
    EXPECT_EQ(server.Requests()[1].text,
              "GET /n?v=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Marrow 14.0\r\n\r\n");
}

TEST_F(UrlFetch, TheEnginesOwnClientMustAnswerWithSuccessToo)
{
    // The second try is judged by its status. Two recorded requests prove that it was made and
    // that its 404 gave the result.
    ScriptedServer server({Reply("200 OK", "", "<title>Error 404</title>"), Reply("404 Not Found", "", "")});
    EXPECT_FALSE(CallAddress(String(server.Url("/n").c_str()), FetchError404IsFailure, 10000));
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(UrlFetch, OtherAddressesHaveNoSecondTry)
{
    int port;
    {
        // Lends a free port number: the server is gone at the end of the block, so the call below
        // finds no listener there.
        ScriptedServer closed({});
        port = closed.Port();
    }
    EXPECT_FALSE(CallAddress(String(("ftp://127.0.0.1:" + std::to_string(port) + "/").c_str()), 0, 5000));
}

}  // namespace
