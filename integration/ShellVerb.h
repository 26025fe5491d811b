// Shell verbs on a file ("open", "taskbarpin", ...).
#pragma once

#include "core/String.h"

// The shell's result (above 32 means success). Access denied for "open" or
// no verb is retried once as "runas"; other verbs are not retried.
long long InvokeShellVerb(const wchar_t* verb, const String& file, const String& parameters, int showCommand);
