/*
 * Converts by the string's own length, not up to a terminator.
 */
#include "uninstall/LoggedPath.h"

String LoggedPath(const String& widePath)
{
    String narrow;
    String::WideToMulti(widePath.DataW(), widePath.LengthW(), narrow, -1, "?");
    return narrow;
}
