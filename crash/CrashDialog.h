// The crash dialog "ExceptionDlg" of the program's resources: the apology,
// the report in Courier New, the user's e-mail address and comments, and
// the buttons "Inform Us", "Copy Report" and "Exit".
#pragma once

#include "core/String.h"

// What the user typed, in the ANSI code page, kept when "Inform Us" closes
// the dialog.
struct CrashDialogAnswer {
    String email;
    String comments;
};

enum class CrashDialogResult { InformUs, Exit, NotShown };

// Modal; "Copy Report" leaves it open.
CrashDialogResult ShowCrashDialog(const String& report, CrashDialogAnswer& answer);
