/*
 * Holds the run's one settings object, created on first use.
 */
#include "engine/InstallSettings.h"

InstallSettings& Installation()
{
    static InstallSettings settings;
    return settings;
}
