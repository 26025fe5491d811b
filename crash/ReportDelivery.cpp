/*
 * Builds the crash form from the settings, the user's input and the running program's file name,
 * encodes it as form data and hands it to one HttpRequest call. The caller gets no result back,
 * whatever happens on the way.
 */
#include "crash/ReportDelivery.h"

#include "core/Win32.h"
#include "crash/CrashForm.h"
#include "crash/CrashReportSettings.h"
#include "net/FormData.h"
#include "net/HttpClient.h"
#include "net/SocketLibrary.h"

namespace {

constexpr int kLongestProgramPath = 1023;

// The running program's file name without its folder, ANSI.
String ProgramFileName()
{
    char path[kLongestProgramPath + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A truncated path makes the call return the full buffer size, 1024, so that case gives an
    // empty name, as a failure with length 0 does.
    String name(path, static_cast<int>(length < sizeof path ? length : 0));
    const int slash = name.FindLastChar('\\');
    return slash >= 0 ? name.Mid(slash + 1) : name;
}

}  // namespace

void SendCrashReport(const String& report, const String& email, const String& comments)
{
    const CrashReportSettings& settings = CrashReportConfiguration();
    const CrashForm form = BuildCrashForm(settings, report, email, comments, ProgramFileName());
    if (settings.endpointUrl[0] == '\0')
        return;
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    String request;
    // Field names and values alternate, and the null pointer marks the end of the list, so a new
    // field has to go in as a pair before it.
    BuildFormDataWithBoundary(request, FormBoundary(form).Data(), "from", form.from.Data(), "body",
                              form.body.Data(), "subject", form.subject.Data(), "headers",
                              form.headers.Data(), nullptr);
    StartSockets();
    HttpClient client;
    // The answer is read and dropped; the outcome changes nothing.
    String answer;
    client.HttpRequest(String(settings.endpointUrl), HttpPost, request, &answer);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}
