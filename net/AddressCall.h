// Calling an address for its effect (a notification): WinInet first and,
// when that fails for an "http" address, the engine's own HTTP client.
#pragma once

#include "core/String.h"

#include <cstdint>

// url is UTF-8. FetchUrl with fetchFlags and timeoutMs; when it fails and
// the address begins with "http" (any case), an HttpClient GET of the same
// address. The answer is not kept. Returns whether one of them succeeded
// (for the HTTP client, a 2xx status).
bool CallAddress(const String& url, int fetchFlags, std::uint32_t timeoutMs);
