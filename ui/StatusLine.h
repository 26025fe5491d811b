// The status line of the progress page: the phase the installation is in.
#pragma once

#include "core/String.h"

#include <cstdint>

// Makes localised string `number` the current status and notes the time of
// the change (the progress page keeps each status visible for the script's
// minimum time). The page that shows the text arrives with the wizard.
void SetStatus(int number);
// Makes a text of its own (wide) the current status, such as the path of a
// file being written; the string number becomes -1 until the next SetStatus.
void SetStatusText(const String& text);

// The string number of the current status (-1 before the first) and the
// tick count of its change.
int CurrentStatus();
// The text given to SetStatusText; empty while a numbered status is shown.
const String& CurrentStatusText();
std::uint32_t StatusChangedAt();
