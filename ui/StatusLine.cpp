/*
 * Keeps one status line for the whole process in file-level variables: a number, a text and the
 * tick count of the last timed change. SetStatus and SetDetail store the new state before they
 * report the change and pump messages, so code that runs during the pump already sees it.
 * HoldStatus measures its wait from the stored tick.
 */
#include "ui/StatusLine.h"

#include "core/Win32.h"
#include "session/InstallSettings.h"
#include "session/StringTable.h"
#include "ui/ProgressPage.h"
#include "ui/ProgressWatcher.h"

namespace {

constexpr DWORD kHoldStepMs = 50;

int currentStatus = -1;
String currentText;
std::uint32_t changedAt = 0;  // 0: no status set yet

// Either way round: a tick count that has wrapped since the change ends a
// hold instead of stretching it.
std::uint32_t TicksApart(std::uint32_t a, std::uint32_t b)
{
    return a > b ? a - b : b - a;
}

}  // namespace

void SetStatus(int number)
{
    currentStatus = number;
    // Drops the text of an earlier SetDetail, so that number and text do not describe two
    // different statuses.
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

void HoldStatus(unsigned ms)
{
    if (Installation().automaticMode)
        return;
    if (changedAt == 0) {
        changedAt = GetTickCount();
        return;
    }
    // With ms = 1000 and a status set 400 ms ago, about twelve sleeps of 50 ms remain.
    for (unsigned step = 0; step < ms; ++step) {
        if (Pump())
            return;
        if (TicksApart(GetTickCount(), changedAt) >= ms)
            return;
        Sleep(kHoldStepMs);
    }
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
