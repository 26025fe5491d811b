// The running program's own file and the program part of a command line.
// All texts are wide.
#pragma once

#include "core/String.h"

// Full path of the running program's executable.
String ProgramPath();

// Its file name part.
String ProgramFileName();

// The first token of a command line: a double-quoted part with its quotes,
// otherwise the characters up to the first blank.
String CommandLineProgram(const String& commandLine);
