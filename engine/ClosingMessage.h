// What the user is told when the installation ends: a completion message,
// the question whether to view the log after failures, or the summary page.
#pragma once

#include "core/String.h"

#include <cstdint>

struct InstallSettings;

constexpr std::uint64_t kLogAlwaysWrittenFlag = 1ull << 6;   // ProductFlags bit 6
constexpr std::uint64_t kRestartNeededFlag = 1ull << 14;     // ProductFlags bit 14
constexpr std::uint64_t kNoClosingMessageFlag = 1ull << 22;  // ProductFlags bit 22
constexpr std::uint64_t kOfferLogFlag = 1ull << 57;          // ProductFlags bit 57

enum class ClosingMessage {
    None,
    Completion,       // string 42 under caption 43
    ViewLogQuestion,  // string 40 with the log's path, caption 41
    SummaryPage,
};

// Decides the closing message. After a success without ProductFlags bit 6
// there is no log to offer: bit 57 is cleared in settings.
ClosingMessage ChooseClosingMessage(bool failed, bool messagesAllowed, InstallSettings& settings);

void ShowCompletionMessage();
// True when the user wants to view the log (Yes).
bool AskToViewLog(const String& installLogW);
