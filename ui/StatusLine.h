// The status line of the progress page: the phase the installation is in.
#pragma once

#include <cstdint>

// Makes localised string `number` the current status and notes the time of
// the change (the progress page keeps each status visible for the script's
// minimum time). The page that shows the text arrives with the wizard.
void SetStatus(int number);

// The string number of the current status (-1 before the first) and the
// tick count of its change.
int CurrentStatus();
std::uint32_t StatusChangedAt();
