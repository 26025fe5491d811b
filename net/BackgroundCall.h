// Calling an address for its effect on a worker thread of its own, so that
// the caller goes on while the request runs.
#pragma once

#include "core/String.h"
#include "core/Thread.h"

#include <cstdint>

// Starts CallAddress(url, fetchFlags, timeoutMs) (url is UTF-8) on a worker
// thread. Returns the thread with one reference for the caller, who waits
// for it and releases it; null when the system cannot start a thread.
Thread* StartBackgroundCall(const String& url, int fetchFlags, std::uint32_t timeoutMs);
