// The texts of the Windows Sockets error codes, for the messages that
// callers compose after a failed network operation.
#pragma once

#include "core/String.h"

// The fixed text of a sockets error; for any other code the system's
// message for it.
String SocketErrorText(int code);
