// The process's COM security, set before System Restore is called: only
// Administrators, LOCAL SERVICE, NETWORK SERVICE, SELF and LOCAL SYSTEM may
// call into the process (execute and local execute), packet privacy,
// identify-level impersonation, no activate-as-activator and no custom
// marshalling.
#pragma once

#include "core/String.h"

// False with the reason ("Unable to create ACL.", "Error 0x%08X: %s" ...)
// in failure (narrow).
bool InitializeComSecurity(String& failure);
