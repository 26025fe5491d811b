#include "ui/StatusLine.h"

#include "core/Win32.h"

namespace {

int currentStatus = -1;
std::uint32_t changedAt = 0;

}  // namespace

void SetStatus(int number)
{
    currentStatus = number;
    changedAt = GetTickCount();
}

int CurrentStatus() { return currentStatus; }

std::uint32_t StatusChangedAt() { return changedAt; }
