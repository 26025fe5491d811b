// Starts a program of the Unix side from inside Wine (a command line whose
// first word is a Unix path, arguments in double quotes). Wine neither
// waits for nor reports on such a process: callers await its effect.
#pragma once

#include <string>

bool StartUnixCommand(const std::string& commandLine);
