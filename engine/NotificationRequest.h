// The notification request: an address of the publisher's called after an
// installation or an uninstallation, the answer unused.
#pragma once

#include "core/String.h"

// Nothing for an empty address. Otherwise "%version%" in it becomes the
// percent-encoded version and the address is requested on a worker thread:
// through WinInet within 10 seconds and, when that fails for an "http"
// address, through the engine's own HTTP client. The exit routine waits for
// the thread. Address and version are narrow texts under the marker
// convention.
void RequestNotification(const String& address, const String& version);

// The script's address for this kind of installation: upgrade, downgrade,
// reinstallation over a previous installation, or a new installation.
String InstallationNotificationAddress();
