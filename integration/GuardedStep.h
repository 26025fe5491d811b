// A step of the installation that must not end it when it faults: a
// processor exception inside the step (access violation, illegal
// instruction, division by zero ...) abandons the step, adds crashText to
// the failure summary and lets the caller go on.
#pragma once

// False when the step faulted. Guards nest; the innermost one catches.
bool RunGuarded(void (*step)(void*), void* context, const char* crashText);

template <typename Step>
bool RunGuarded(Step& step, const char* crashText)
{
    return RunGuarded([](void* context) { (*static_cast<Step*>(context))(); }, &step, crashText);
}
