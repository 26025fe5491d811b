/*
 * Holds the one process-wide settings object, created on first use.
 */
#include "session/InstallSettings.h"

InstallSettings& Installation()
{
    static InstallSettings settings;
    return settings;
}
