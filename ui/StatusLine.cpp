#include "ui/StatusLine.h"

#include "core/Win32.h"
#include "session/StringTable.h"
#include "ui/ProgressPage.h"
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
    if (ProgressPageOpen())
        ShowProgressText(Text(number));
    ProgressChanged(ProgressPart::StatusLine);
    PumpBetweenSteps();
}

void SetDetail(const String& textW)
{
    currentStatus = -1;
    currentText = textW;
    ShowProgressText(textW);
    ProgressChanged(ProgressPart::StatusLine);
    PumpBetweenSteps();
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
