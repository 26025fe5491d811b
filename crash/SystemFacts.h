// The lines of the crash report that describe the process and the system
// around the fault: process times, Windows, Internet Explorer and Office
// versions, language, locale and an earlier out-of-memory condition.
#pragma once

#include "core/String.h"

void AppendSystemFacts(String& sink);

// "Office: 16 (2016)\r\n" for the current version "Word.Application.16";
// empty when there is no current version.
String OfficeLine(const String& currentVersion);
