#include "ui/StatusLine.h"

#include "core/Win32.h"

namespace {

int currentStatus = -1;
std::uint32_t changedAt = 0;

String& StatusText()
{
    static String text;
    return text;
}

}  // namespace

void SetStatus(int number)
{
    currentStatus = number;
    StatusText().Free();
    changedAt = GetTickCount();
}

void SetStatusText(const String& text)
{
    currentStatus = -1;
    StatusText() = text;
    changedAt = GetTickCount();
}

int CurrentStatus() { return currentStatus; }

const String& CurrentStatusText() { return StatusText(); }

std::uint32_t StatusChangedAt() { return changedAt; }
