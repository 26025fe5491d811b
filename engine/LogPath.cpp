/*
 * Turns a wide path into narrow log text through a single lossy conversion, so the result is for
 * reading, not for opening files.
 */
#include "engine/LogPath.h"

String NarrowLogPath(const String& widePath)
{
    String narrow;
    String::WideToMulti(widePath.DataW(), widePath.LengthW(), narrow, -1, "?");
    return narrow;
}
