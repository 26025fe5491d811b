// The installation log: progress lines go to a temporary log file while the
// installation runs, failures to the in-memory failure summary; at the end
// both become "Install.LOG" in the uninstall data folder.
#pragma once

#include "core/String.h"
#include "session/SummaryChoices.h"

// Creates the temporary log (a unique file in the temporary folder) just
// before the first installation phase; lines go to it from now on, also
// after an earlier finish. Lines logged before it exists are dropped.
bool OpenTemporaryLog();
// Closes and deletes the temporary log; the exit routine calls it.
void DiscardTemporaryLog();

// `log text` / `log line`: a narrow text, or a text and "\r\n". Once the log
// has been finished, lines go straight to Install.LOG.
void LogText(const char* text);
void LogLine(const char* text);

// Appends an entry as it stands to the failure summary.
void AddFailureText(const char* text);
// `add failure (item)`: localised string 31, the item and the current system
// error text, as "%s %s\r\n%s\r\n\r\n". The thread's error code is kept.
void AddFailure(const char* item);

const String& FailureSummary();
bool HasFailures();
// Empties the failure summary, for a run that starts over.
void ClearFailureSummary();

// The wide path of Install.LOG: the installation directory joined with
// `UninstallSubdir` and "Install.LOG"; empty while no installation directory
// has been chosen.
String InstallLogPathW();

// `finish log`: closing message or summary page, Install.LOG written (with
// ProductFlags bit 6 or after a failure), the log offered, the temporary log
// deleted. messagesAllowed is false when the crash handler calls it, and
// showSummary may be null only then. The summary page's choices are
// returned for the end of the run; all false when it was not shown.
SummaryChoices FinishLog(bool previousInstallationFound, bool messagesAllowed, SummaryDisplay showSummary);

// `view log`: Install.LOG with its associated program, else notepad.
void ViewLog();
