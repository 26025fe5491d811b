// Millisecond tick arithmetic that survives the 32-bit wrap-around of the
// system's tick count (every 49.7 days).
#pragma once

#include <cstdint>

constexpr std::uint32_t TicksBetween(std::uint32_t startTick, std::uint32_t nowTick)
{
    return nowTick - startTick;
}

// Milliseconds since a GetTickCount value.
std::uint32_t ElapsedMs(std::uint32_t startTick);
