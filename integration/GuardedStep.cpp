#include "integration/GuardedStep.h"

#include "core/Win32.h"
#include "session/InstallLog.h"

#include <intrin.h>

namespace {

// A frame of the thread's exception-handler chain (fs:0), on the guard's
// stack, with the frame to resume at as saved by __builtin_setjmp (frame
// pointer, resume address, stack pointer). Handlers that the step installs
// itself come first in the chain, so a fault that the step's own code
// handles never reaches the guard.
struct GuardFrame {
    GuardFrame* previous;
    void* handler;
    void* resume[5];
};

bool IsFault(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
        return true;
    default:
        return false;
    }
}

__attribute__((noinline, noreturn)) void ResumeAtGuard(GuardFrame* frame)
{
    __builtin_longjmp(frame->resume, 1);
}

EXCEPTION_DISPOSITION __cdecl CatchFault(EXCEPTION_RECORD* record, void* establisher, CONTEXT*, void*)
{
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) ||
        !IsFault(record->ExceptionCode))
        return ExceptionContinueSearch;
    ResumeAtGuard(static_cast<GuardFrame*>(establisher));
}

__attribute__((noinline)) bool RunStep(GuardFrame& frame, void (*step)(void*), void* context)
{
    if (__builtin_setjmp(frame.resume) != 0)
        return false;
    __writefsdword(0, reinterpret_cast<unsigned long>(&frame));
    step(context);
    return true;
}

}  // namespace

bool RunGuarded(void (*step)(void*), void* context, const char* crashText)
{
    GuardFrame frame;
    frame.previous = reinterpret_cast<GuardFrame*>(__readfsdword(0));
    frame.handler = reinterpret_cast<void*>(CatchFault);
    const bool completed = RunStep(frame, step, context);
    // After a fault this also drops the frames the system's dispatcher
    // pushed below the guard.
    __writefsdword(0, reinterpret_cast<unsigned long>(frame.previous));
    if (!completed)
        AddFailureText(crashText);
    return completed;
}
