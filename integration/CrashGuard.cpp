#include "integration/CrashGuard.h"

#include "core/Win32.h"

#include <intrin.h>
#include <setjmp.h>

namespace {

// An exception registration record of the thread's frame chain (fs:0),
// followed by where a caught fault resumes.
struct GuardFrame {
    GuardFrame* previous;
    void* handler;
    jmp_buf resume;
};

bool IsProcessorFault(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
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

constexpr DWORD kUnwinding = EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND;

extern "C" EXCEPTION_DISPOSITION __cdecl GuardHandler(EXCEPTION_RECORD* record, void* frame,
                                                      CONTEXT*, void*)
{
    if ((record->ExceptionFlags & kUnwinding) || !IsProcessorFault(record->ExceptionCode))
        return ExceptionContinueSearch;
    // The runtime's longjmp unwinds the frame chain back to the one that
    // was current at setjmp, this guard's frame included.
    longjmp(static_cast<GuardFrame*>(frame)->resume, 1);
}

}  // namespace

bool RunGuarded(void (*step)(void*), void* context)
{
    GuardFrame frame;
    if (setjmp(frame.resume) != 0)
        return false;
    frame.previous = reinterpret_cast<GuardFrame*>(__readfsdword(0));
    frame.handler = reinterpret_cast<void*>(&GuardHandler);
    __writefsdword(0, reinterpret_cast<unsigned long>(&frame));
    step(context);
    __writefsdword(0, reinterpret_cast<unsigned long>(frame.previous));
    return true;
}
