// The status line of the progress page: the phase the installation is in,
// or a text of its own such as the path being written. Each change shows on
// the page when it is open and keeps the run's windows alive.
#pragma once

#include "core/String.h"

#include <cstdint>

// Makes localised string `number` the current status and notes the time of
// the change (the progress page keeps each status visible for the script's
// minimum time).
void SetStatus(int number);
// A text of its own on the status line (a path being written, ...); the
// current status number becomes -1. The time of the last status stays:
// a detail does not restart the minimum display time.
void SetDetail(const String& textW);
// The current status counts as set just now.
void RestartStatusTimer();
// Keeps the current status up until it has been visible for ms
// milliseconds, in 50 ms steps that keep the windows alive (at most ms
// steps; Pump's report of a quit message, of the lost page or of the stop
// flag ends the wait). Returns at once in automatic
// mode; before the first status it only notes the time.
void HoldStatus(unsigned ms);

// The string number of the current status (-1 before the first and for a
// text of its own), that text, and the tick count of the change.
int CurrentStatus();
const String& CurrentStatusText();
std::uint32_t StatusChangedAt();
