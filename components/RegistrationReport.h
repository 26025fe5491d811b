// What every registration of one file shares: the progress page's status
// line naming the file (localised string 77), and the report of the
// outcome, which goes to the log and, for a failure, also to the failure
// summary, so that the installation counts as not fully successful.
#pragma once

#include "core/String.h"

// Localised string 77 with "<file>" replaced by the wide text.
void ShowRegistrationStatus(const String& fileW);

// The whole narrow text (announcement and result) to the log; with failed,
// to the failure summary as well.
void ReportRegistration(const String& text, bool failed);
