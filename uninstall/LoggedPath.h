// Paths as they appear in the installation log: the log is 8-bit text in the
// ANSI code page, with '?' for characters the code page cannot hold.
#pragma once

#include "core/String.h"

String LoggedPath(const String& widePath);
