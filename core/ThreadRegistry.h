// Process-wide facts about threads that the crash filter consults: the main
// thread's id and the table of worker threads that handle their own faults.
#pragma once

#include <cstdint>

// The id of the thread that set up the program's statics.
std::uint32_t MainThreadId();

void RegisterWorkerThread(std::uint32_t threadId);
void UnregisterWorkerThread(std::uint32_t threadId);
bool IsWorkerThread(std::uint32_t threadId);
