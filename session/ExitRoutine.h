// The one orderly way out of the engine.
#pragma once

// Closes what the run opened, in order, and ends the process with the code.
[[noreturn]] void ExitEngine(int exitCode);
