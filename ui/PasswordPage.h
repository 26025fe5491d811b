// The password page: the installation goes on only with the stored password.
#pragma once

#include "core/String.h"

// True when the typed text equals the stored password (wide, exactly), and
// at once without a page when the stored password is empty. Cancel, or a
// page that cannot be shown, gives false. A wrong entry waits 500 ms, says
// so (string 102) and asks again.
bool ShowPasswordPage(const String& passwordW);
