/*
 * Holds the settings object that Background() creates on its first call.
 */
#include "ui/BackgroundSettings.h"

BackgroundSettings& Background()
{
    static BackgroundSettings settings;
    return settings;
}
