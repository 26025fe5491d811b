// What the user is told when the installation ends: a completion message,
// the question whether to view the log after failures, or the summary page.
#pragma once

#include "core/String.h"
#include "format/ProductFlags.h"

#include <cstdint>

struct InstallSettings;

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
