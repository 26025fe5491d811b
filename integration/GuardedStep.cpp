#include "integration/GuardedStep.h"

#include "core/Win32.h"
#include "engine/InstallLog.h"

#include <intrin.h>

namespace {

// The frame to resume at, saved by __builtin_setjmp: frame pointer, resume
// address, stack pointer. The exception list head of the thread (fs:0) is
// saved beside it, since the frames the system's dispatcher pushed below
// the guard are abandoned when the step is left.
struct Guard {
    void* frame[5];
    unsigned long exceptionList;
    Guard* outer;
};

thread_local Guard* innermost = nullptr;
PVOID handlerHandle = nullptr;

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

__attribute__((noinline, noreturn)) void ResumeAtGuard(Guard* guard)
{
    __builtin_longjmp(guard->frame, 1);
}

LONG CALLBACK CatchFaultInGuard(EXCEPTION_POINTERS* exception)
{
    Guard* guard = innermost;
    if (guard == nullptr || !IsFault(exception->ExceptionRecord->ExceptionCode))
        return EXCEPTION_CONTINUE_SEARCH;
    ResumeAtGuard(guard);
}

__attribute__((noinline)) bool RunStep(Guard& guard, void (*step)(void*), void* context)
{
    if (__builtin_setjmp(guard.frame) != 0)
        return false;
    step(context);
    return true;
}

}  // namespace

bool RunGuarded(void (*step)(void*), void* context, const char* crashText)
{
    if (handlerHandle == nullptr)
        handlerHandle = AddVectoredExceptionHandler(1, CatchFaultInGuard);
    Guard guard;
    guard.exceptionList = __readfsdword(0);
    guard.outer = innermost;
    innermost = &guard;
    const bool completed = RunStep(guard, step, context);
    innermost = guard.outer;
    if (!completed) {
        __writefsdword(0, guard.exceptionList);
        AddFailureText(crashText);
    }
    return completed;
}
