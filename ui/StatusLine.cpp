#include "ui/StatusLine.h"

#include "core/Win32.h"
#include "ui/ProgressWatcher.h"

namespace {

int currentStatus = -1;
String currentText;
std::uint32_t changedAt = 0;

}  // namespace

void SetStatus(int number)
{
    currentStatus = number;
    currentText.Free();
    changedAt = GetTickCount();
    ProgressChanged(ProgressPart::StatusLine);
}

void SetStatusText(const String& textW)
{
    currentStatus = -1;
    currentText = textW;
    changedAt = GetTickCount();
    ProgressChanged(ProgressPart::StatusLine);
}

void RestartStatusTimer()
{
    changedAt = GetTickCount();
}

int CurrentStatus()
{
    return currentStatus;
}

const String& CurrentStatusText()
{
    return currentText;
}

std::uint32_t StatusChangedAt()
{
    return changedAt;
}
