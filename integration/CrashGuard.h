// Guarded steps: a processor fault (access violation, illegal instruction,
// division by zero ...) inside a guarded call ends the call instead of the
// process. The guard is a structured exception frame on the thread's frame
// chain, so faults that code inside the call handles itself (the system's
// own probing of memory, for example) never reach it. A caught fault
// unwinds the frames of the system in between; objects of ours that the
// call left half-built are not destroyed (their memory is lost).
// Stack overflow is not caught: it reaches the crash handler.
#pragma once

// True when step(context) returned; false when a fault ended it.
bool RunGuarded(void (*step)(void*), void* context);

template <class Step>
bool RunGuarded(Step& step)
{
    return RunGuarded([](void* context) { (*static_cast<Step*>(context))(); }, &step);
}
