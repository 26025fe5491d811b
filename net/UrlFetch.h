// FetchUrl: a thin wrapper over the system's internet functions (WinInet),
// used to call a notification address. WinInet is loaded once per process
// by StartInternet, which also opens the process's Internet handle.
#pragma once

#include "core/String.h"

#include <cstdint>

// FetchUrl flags.
constexpr int FetchNoCookies = 0x1;
constexpr int FetchNoUi = 0x2;  // also: an automatic dial-up runs unattended
constexpr int FetchSecure = 0x4;
constexpr int FetchReload = 0x8;
constexpr int FetchNoCacheWrite = 0x10;
constexpr int FetchNoBody = 0x20;
constexpr int FetchAutodial = 0x40;           // dial up when the system is offline
constexpr int FetchError404IsFailure = 0x80;  // a body titled "Error 404" fails
constexpr int FetchAnyConnection = 0x100;     // skip the connected-state check

// Loads WinInet (and RASAPI32.DLL when present) and opens the Internet
// handle with agent as the agent name; later calls change nothing. Returns
// whether the handle exists.
bool StartInternet(const wchar_t* agent);

// Fetches url (UTF-8) and stores the body into out when given. false with
// the system's last error: ERROR_INVALID_NAME for an empty URL, 1229
// without an Internet handle, 1157 without the URL-opening function,
// ERROR_INTERNET_DISCONNECTED when offline, ERROR_INTERNET_TIMEOUT when
// timeoutMs (counted from the call) runs out, or WinInet's own error.
bool FetchUrl(const String& url, String* out, int flags, std::uint32_t timeoutMs,
              const String& extraHeaders = String());
