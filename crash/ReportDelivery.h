// Sending the crash report to the maker's form endpoint, after the user
// pressed "Inform Us".
#pragma once

#include "core/String.h"

// Posts the report with the user's e-mail address and comments (either may
// be empty) as a multipart form; the outcome is not reported. Sends nothing
// when the build has no form endpoint.
void SendCrashReport(const String& report, const String& email, const String& comments);
