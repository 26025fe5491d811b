// The one orderly way out of the engine.
#pragma once

class Thread;

// Closes what the run opened, in order, and ends the process with the code.
[[noreturn]] void ExitEngine(int exitCode);

// The notification request's thread (one reference handed over): the exit
// routine waits for it to end and releases it. A null thread is ignored;
// a thread handed over before is waited for at once.
void JoinNotificationAtExit(Thread* thread);
