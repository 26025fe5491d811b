// The one orderly way out of the engine.
#pragma once

// What the exit routine ends on behalf of a subsystem above this one, in
// this order: each subsystem registers its step when it creates the thing.
enum class ExitStep {
    CloseProgressPage,
    DestroyBackgroundWindow,
    JoinNotification,
    RemoveOwnFirewallException,
    Count
};

void SetExitStep(ExitStep step, void (*action)());

// Closes what the run opened, in order, and ends the process with the code.
[[noreturn]] void ExitEngine(int exitCode);
