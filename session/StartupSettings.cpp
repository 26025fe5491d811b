/*
 * Owns the single StartupSettings object, created when Startup is first called.
 */
#include "session/StartupSettings.h"

StartupSettings& Startup()
{
    static StartupSettings settings;
    return settings;
}
