// "Inform Us" in a build whose report endpoint is a local server: the probe
// faults, the test types an e-mail address and comments into its crash
// dialog and presses the button, and the server on 127.0.0.1 receives the
// form byte for byte.
#include "tests/support/CrashDialog.h"
#include "tests/support/ScriptedServer.h"
#include "tests/unit/core/TestFolder.h"
#include "tests/unit/crash/ProbeRun.h"
#include "ui/resources/ExceptionDlg.h"

namespace {

// The ANSI form of what the user typed, as the dialog hands it on.
std::string Ansi(const std::wstring& text)
{
    // A zero length makes WideCharToMultiByte fail, so empty text returns here.
    if (text.empty())
        return {};
    // The first call has no buffer and just returns the byte count. The explicit source length
    // keeps the terminator out of that count.
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string ansi(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), ansi.data(), size, nullptr,
                        nullptr);
    return ansi;
}

// One section of a multipart form. It ends with the line break that must precede the next
// delimiter, so sections can be joined directly.
std::string Part(const std::string& boundary, const char* name, const std::string& value)
{
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
           "\r\n";
}

// The request as the report form's endpoint should receive it.
std::string ExpectedRequest(const std::string& report, const std::string& email, const std::string& comments,
                            const std::string& boundary)
{
    // Email comes before comments, and an empty field leaves out its heading as well, so with both
    // empty the body is the report alone.
    std::string body = report;
    if (!email.empty())
        body += "\r\nEmail: " + email + "\r\n";
    if (!comments.empty())
        body += "\r\nComments:\r\n" + comments;
    std::string headers = "X-Quorvane-Internal: 2\r\n";
    if (!email.empty())
        headers += "X-Exception-Email: " + email + "\r\nReply-To: " + email + "\r\n";
    const std::string parts =
        Part(boundary, "from", "crash-reports@example.test") + Part(boundary, "body", body) +
        Part(boundary, "subject", "Exception - Installer 31.0.5: crash_probe_loopback.exe") +
        Part(boundary, "headers", headers) + "--" + boundary + "--\r\n";
    // Content-Length counts the sections and the closing delimiter; the last line break follows
    // them and is not counted.
    return "POST /cgi-bin/formmail HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Marrow 14.0\r\n"
           "Content-Type: multipart/form-data; boundary=" +
           boundary + "\r\nContent-Length: " + std::to_string(parts.size()) + "\r\n\r\n" + parts + "\r\n";
}

class CrashDelivery : public TestFolder {};

}  // namespace

TEST_F(CrashDelivery, InformUsPostsTheFormToTheEndpoint)
{
    SilenceDebuggerBox();
    const std::wstring installDir = Std(In(L"app"));
    ASSERT_TRUE(CreateDirectoryW(installDir.c_str(), nullptr));
    // A boundary must not occur in the data it separates: the fourth case's comments contain
    // AaB03x, so the expected boundary grows to AaB03x1. The punctuation in the second case must
    // arrive unescaped.
    const struct {
        const wchar_t* email;
        const wchar_t* comments;
        const char* boundary;
    } cases[] = {
        {L"", L"", "AaB03x"},
        {L"Ĳssel.Café & % ^ ( ) ! ' ;@example.test", L"", "AaB03x"},
        {L"", L"It stopped after the licence page.\r\nEvery time.", "AaB03x"},
        {L"user@example.test", L"The form's boundary is AaB03x:\r\n--AaB03x--\r\nand it arrives intact.",
         "AaB03x1"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(Ansi(entry.comments) + " / " + Ansi(entry.email));
        // Each pass has its own server on the same fixed port, listening before the probe starts
        // so that the report finds it.
        ScriptedServer server({Reply("200 OK", "Connection: close\r\n", "Thank you")},
                              PALISADE_CRASH_REPORT_PORT);
        ASSERT_TRUE(server.Listening());
        StartedProgram probe = StartProgram(
            ProbeCommandLine(WindowsPath(PALISADE_CRASH_PROBE_LOOPBACK).c_str(), L"null-write", installDir));
        ASSERT_NE(probe.process, nullptr);

        // This text remains if no dialog appears. Otherwise the report is read before anything is
        // typed, to be compared with both the request and the log.
        std::string report = "<no dialog>";
        if (const HWND dialog = WaitForCrashDialog(probe.processId)) {
            report = ControlTextA(dialog, IDC_CRASH_REPORT);
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_CRASH_INFORM_US)));
            EXPECT_NE(ControlTextA(dialog, IDC_CRASH_APOLOGY).find(" to Palisade Test Maker by clicking "),
                      std::string::npos);
            SendDlgItemMessageW(dialog, IDC_CRASH_EMAIL, WM_SETTEXT, 0,
                                reinterpret_cast<LPARAM>(entry.email));
            SendDlgItemMessageW(dialog, IDC_CRASH_COMMENTS, WM_SETTEXT, 0,
                                reinterpret_cast<LPARAM>(entry.comments));
            // Posted rather than sent, so the test goes on to wait for the request with its own
            // time limit instead of blocking until the button's handler returns.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_CRASH_INFORM_US, BN_CLICKED), 0);
        }
        EXPECT_TRUE(server.WaitForRequests(1, 30000));
        const DWORD exitCode = AwaitExit(probe, 30000);
        // This is the status code of an access violation: the null write still decides how the
        // process ends, even after the dialog has been used.
        EXPECT_EQ(exitCode, 0xC0000005u) << std::hex << exitCode;

        const std::vector<ReceivedRequest> requests = server.Requests();
        // Stops here unless exactly one request came, since the next check reads the first
        // element.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].text,
                  ExpectedRequest(report, Ansi(entry.email), Ansi(entry.comments), entry.boundary));
        // The log keeps the report as it was, without the user's additions.
        EXPECT_EQ(ReportOfLog(ReadFixture(String((installDir + L"\\Install.LOG").c_str()))), report);
    }
}
