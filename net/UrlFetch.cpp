/*
 * Downloads a URL through WinInet functions whose addresses are looked up at run time.
 * StartInternet has to finish first: it fills the process-wide Internet object under a lock, and
 * FetchUrl then reads that object without taking the lock. A fetch checks that it can run, opens
 * the URL, reads the body piece by piece and closes the request. Failures are reported as false,
 * with the reason in the thread's last error.
 */
#include "net/UrlFetch.h"

#include "core/CriticalSection.h"
#include "core/DynamicLibrary.h"
#include "core/Ticks.h"
#include "core/Win32.h"
#include "net/HttpClient.h"

#include <wininet.h>

namespace {

// Also sets how often ReadBody looks at the clock: once after each piece of at most this size.
constexpr DWORD kReadPiece = 8192;
constexpr DWORD kNoInternetHandle = 1229;      // ERROR_CONNECTION_INVALID
constexpr DWORD kNoUrlOpeningFunction = 1157;  // ERROR_DLL_NOT_FOUND

using InternetOpenFunction = HINTERNET(WINAPI*)(const wchar_t*, DWORD, const wchar_t*, const wchar_t*, DWORD);
using InternetOpenUrlFunction = HINTERNET(WINAPI*)(HINTERNET, const wchar_t*, const wchar_t*, DWORD, DWORD,
                                                   DWORD_PTR);
using InternetReadFileFunction = BOOL(WINAPI*)(HINTERNET, void*, DWORD, DWORD*);
using InternetCloseHandleFunction = BOOL(WINAPI*)(HINTERNET);
using InternetGetConnectedStateFunction = BOOL(WINAPI*)(DWORD*, DWORD);
using InternetAutodialFunction = BOOL(WINAPI*)(DWORD, HWND);
using InternetSetOptionFunction = BOOL(WINAPI*)(HINTERNET, DWORD, void*, DWORD);

// The pointers are null until StartInternet has them filled. Those with true in its table are
// tested for null before use; the other three are called without a test, which is sound only
// because a session exists only after Procs succeeded.
class InternetLibrary final : public DynamicLibrary {
public:
    const wchar_t* FileName() const override { return L"wininet.dll"; }

    InternetOpenFunction open = nullptr;
    InternetOpenUrlFunction openUrl = nullptr;
    InternetReadFileFunction readFile = nullptr;
    InternetCloseHandleFunction closeHandle = nullptr;
    InternetGetConnectedStateFunction getConnectedState = nullptr;
    InternetAutodialFunction autodial = nullptr;
    InternetSetOptionFunction setOption = nullptr;
};

// WinInet dials up through RASAPI32; it is loaded beside it when present.
class RasLibrary final : public DynamicLibrary {
public:
    const wchar_t* FileName() const override { return L"rasapi32.dll"; }
};

// A non-null session is the sign that the library is loaded and its required functions are
// present; started only says that an attempt was made.
struct Internet {
    CriticalSection section;
    bool started = false;
    InternetLibrary library;
    RasLibrary ras;
    HINTERNET session = nullptr;
};

Internet& TheInternet()
{
    static Internet internet;
    return internet;
}

// When the system cannot tell, the connection counts as present.
bool Online(const InternetLibrary& library, int flags)
{
    DWORD state = 0;
    if (!library.getConnectedState || library.getConnectedState(&state, 0))
        return true;
    // Dialling needs the caller's consent through FetchAutodial. A successful dial counts as
    // online without asking for the state again.
    if ((flags & FetchAutodial) && library.autodial &&
        library.autodial(
            flags & FetchNoUi ? INTERNET_AUTODIAL_FORCE_UNATTENDED : INTERNET_AUTODIAL_FORCE_ONLINE, nullptr))
        return true;
    SetLastError(ERROR_INTERNET_DISCONNECTED);
    return false;
}

// A cached copy is used only if the server has nothing newer, whatever the flags. For example,
// FetchNoCookies with FetchReload (0x9) adds the cookie and reload flags to that. The fetch flags
// without a line here are handled by FetchUrl and Online.
DWORD OpenFlags(int flags)
{
    DWORD open = INTERNET_FLAG_RESYNCHRONIZE;
    if (flags & FetchNoCacheWrite)
        open |= INTERNET_FLAG_NO_CACHE_WRITE;
    if (flags & FetchReload)
        open |= INTERNET_FLAG_RELOAD;
    if (flags & FetchNoCookies)
        open |= INTERNET_FLAG_NO_COOKIES;
    if (flags & FetchNoUi)
        open |= INTERNET_FLAG_NO_UI;
    if (flags & FetchSecure)
        open |= INTERNET_FLAG_SECURE;
    return open;
}

// "Accept: */*", the caller's headers, and the blank line that ends them.
String RequestHeaders(const String& extraHeaders)
{
    String headers("Accept: */*\r\n");
    headers.Append(extraHeaders);
    // Removes the line break at the end so that exactly one blank line follows: "X: 1\r\n" ends up
    // as "X: 1\r\n\r\n". Without extra headers it is the break after the Accept line that is
    // removed and put back.
    headers.TrimRight("\r\n");
    headers.Append("\r\n\r\n");
    String wide;
    String::MultiToWide(headers.Data(), headers.Length(), wide, CP_ACP);
    return wide;
}

// WinInet's own waits end within the fetch's time too.
void LimitWaits(const Internet& internet, std::uint32_t timeoutMs)
{
    // Without this function WinInet keeps its own waits, and the time is checked only between the
    // pieces of the body.
    if (!internet.library.setOption)
        return;
    // The options are set on the shared session, so each fetch sets them again before it opens its
    // request.
    DWORD ms = timeoutMs;
    for (DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        internet.library.setOption(internet.session, option, &ms, sizeof ms);
}

// Reads the body until its end; false with the last error set.
bool ReadBody(const InternetLibrary& library, HINTERNET request, String* body, std::uint32_t startTick,
              std::uint32_t timeoutMs)
{
    char piece[kReadPiece];
    for (;;) {
        DWORD got = 0;
        if (!library.readFile(request, piece, kReadPiece, &got))
            return false;
        // A successful read of zero bytes is how WinInet marks the end of the data.
        if (got == 0)
            return true;
        // Without a body the data is still read to the end and dropped, so a broken transfer is
        // noticed.
        if (body) {
            // Subtracting from the limit avoids an overflow of the sum. When 8192 bytes have
            // arrived, the body may already hold at most the limit less 8192.
            if (body->Length() > kLongestResponseBody - static_cast<int>(got)) {
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                return false;
            }
            body->Append(piece, static_cast<int>(got));
        }
        // The time runs from the start of FetchUrl, so dialling and connecting count too. A piece
        // that arrives at or after the limit fails the fetch even if it was the last one.
        if (ElapsedMs(startTick) >= timeoutMs) {
            SetLastError(ERROR_INTERNET_TIMEOUT);
            return false;
        }
    }
}

}  // namespace

bool StartInternet(const wchar_t* agent)
{
    Internet& internet = TheInternet();
    CriticalSectionLock lock(internet.section);
    if (!internet.started) {
        // Set before the attempt, so a failure is final: later calls do not load again and return
        // false.
        internet.started = true;
        InternetLibrary& library = internet.library;
        // The result is not looked at, because fetching works without this library.
        internet.ras.Load(internet.ras.FileName(), LibraryFromSystemFolder);
        if (library.Load(library.FileName(), LibraryFromSystemFolder)) {
            const LibraryProc procs[] = {
                {"InternetOpenW", reinterpret_cast<void**>(&library.open), false},
                {"InternetOpenUrlW", reinterpret_cast<void**>(&library.openUrl), true},
                {"InternetReadFile", reinterpret_cast<void**>(&library.readFile), false},
                {"InternetCloseHandle", reinterpret_cast<void**>(&library.closeHandle), false},
                {"InternetGetConnectedState", reinterpret_cast<void**>(&library.getConnectedState), true},
                {"InternetAutodial", reinterpret_cast<void**>(&library.autodial), true},
                {"InternetSetOptionW", reinterpret_cast<void**>(&library.setOption), true},
                {nullptr, nullptr, false},
            };
            // If a required function is missing, the session stays null and FetchUrl fails with
            // 1229.
            if (library.Procs(procs))
                internet.session = library.open(agent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        }
    }
    return internet.session != nullptr;
}

bool FetchUrl(const String& url, String* out, int flags, std::uint32_t timeoutMs, const String& extraHeaders)
{
    const std::uint32_t startTick = GetTickCount();
    if (url.IsEmpty()) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    Internet& internet = TheInternet();
    const InternetLibrary& library = internet.library;
    if (!internet.session) {
        SetLastError(kNoInternetHandle);
        return false;
    }
    if (!library.openUrl) {
        SetLastError(kNoUrlOpeningFunction);
        return false;
    }
    if (!(flags & FetchAnyConnection) && !Online(library, flags))
        return false;
    String wideUrl;
    // The URL is converted from UTF-8, but RequestHeaders converts from the ANSI code page, so the
    // two conversions are not interchangeable.
    String::MultiToWide(url.Data(), url.Length(), wideUrl, CP_UTF8);
    const String headers = RequestHeaders(extraHeaders);
    LimitWaits(internet, timeoutMs);
    HINTERNET request = library.openUrl(internet.session, wideUrl.DataW(), headers.DataW(),
                                        static_cast<DWORD>(headers.LengthW()), OpenFlags(flags), 0);
    if (!request)
        return false;
    String body;
    // The body is also collected when the caller wants none but the 404 title has to be searched
    // for.
    const bool keep = out || (flags & FetchError404IsFailure);
    // With FetchNoBody the request is opened and closed without reading, so the body stays empty
    // and the title test has nothing to find.
    const bool read =
        (flags & FetchNoBody) || ReadBody(library, request, keep ? &body : nullptr, startTick, timeoutMs);
    // Saved first, because closing the handle may overwrite the last error.
    const DWORD error = GetLastError();
    library.closeHandle(request);
    if (!read) {
        SetLastError(error);
        return false;
    }
    if ((flags & FetchError404IsFailure) && body.ContainsNoCase("<title>Error 404</title>")) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    // Reached only on success, so a failed fetch leaves the caller's text as it was.
    if (out)
        out->Take(body);
    return true;
}
