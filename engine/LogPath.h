// Paths in the narrow texts of the installation log and the failure summary:
// the ANSI code page, with '?' for characters it cannot hold.
#pragma once

#include "core/String.h"

String NarrowLogPath(const String& widePath);
