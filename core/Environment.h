// The process environment: %NAME% expansion and single variables.
#pragma once

#include "core/String.h"

// The system's %NAME% expansion into at most 32,000 characters; false (and
// out untouched) when the system fails.
bool ExpandEnvironment(const char* text, String& out);
bool ExpandEnvironmentW(const wchar_t* text, String& out);

// A variable's wide value; false when it is not set or its value has 65,536
// characters or more.
bool GetEnvironment(const wchar_t* name, String& out);
