/*
 * Milliseconds from startTick until now; 0xFFFFFFF0 to 0x10 gives 32.
 */
#include "core/Ticks.h"

#include "core/Win32.h"

std::uint32_t ElapsedMs(std::uint32_t startTick)
{
    return TicksBetween(startTick, GetTickCount());
}
