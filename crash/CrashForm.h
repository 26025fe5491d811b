// The four fields of the crash-report form, in the order they are sent:
// the sender address, the body (the report, then the user's e-mail address
// and comments when given), the subject naming the running program, and the
// extra mail headers.
#pragma once

#include "core/String.h"
#include "crash/CrashReportSettings.h"

struct CrashForm {
    String from;
    String body;
    String subject;
    String headers;
};

// programFileName is the running program's file name without its folder.
CrashForm BuildCrashForm(const CrashReportSettings& settings, const String& report, const String& email,
                         const String& comments, const String& programFileName);

// The multipart boundary for the form: "AaB03x" when no field holds it,
// else "AaB03x" followed by the first counter 1, 2, ... that makes a text
// no field holds, so that a report or comment quoting it stays intact.
String FormBoundary(const CrashForm& form);
