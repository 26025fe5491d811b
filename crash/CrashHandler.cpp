#include "crash/CrashHandler.h"

#include "core/ThreadRegistry.h"
#include "crash/CrashStack.h"

namespace {

constexpr DWORD kLanguageRuntimeException = 0xE06D7363;

CrashRoutine crashRoutine = nullptr;

// One record for the process: the in-handler byte lets a single crash
// routine run at a time, so the record is never filled twice at once.
CrashRecord record;

bool IsPassedOn(DWORD code)
{
    return code == EXCEPTION_BREAKPOINT || code == EXCEPTION_SINGLE_STEP ||
           code == EXCEPTION_NONCONTINUABLE_EXCEPTION || code == kLanguageRuntimeException;
}

void FillRecord(const EXCEPTION_POINTERS& pointers)
{
    const EXCEPTION_RECORD& exception = *pointers.ExceptionRecord;
    record.code = exception.ExceptionCode;
    record.address = static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(exception.ExceptionAddress));
    record.continuable = (exception.ExceptionFlags & EXCEPTION_NONCONTINUABLE) == 0;
    record.write = false;
    record.dataAddress = 0;
    if (exception.ExceptionCode == EXCEPTION_ACCESS_VIOLATION) {
        if (exception.NumberParameters >= 1)
            record.write = exception.ExceptionInformation[0] != 0;
        if (exception.NumberParameters >= 2)
            record.dataAddress = static_cast<std::uint32_t>(exception.ExceptionInformation[1]);
    }
    if (pointers.ContextRecord != nullptr)
        record.context = *pointers.ContextRecord;
    else
        record.context = CONTEXT{};
}

LONG HandleFault(EXCEPTION_POINTERS* pointers)
{
    if (IsWorkerThread(GetCurrentThreadId()))
        return EXCEPTION_EXECUTE_HANDLER;
    if (crashRoutine == nullptr || __atomic_exchange_n(&record.inHandler, true, __ATOMIC_ACQ_REL))
        return EXCEPTION_CONTINUE_SEARCH;
    FillRecord(*pointers);
    // The system's own handling would run on the overflowed stack and fault
    // again there, so an overflow ends the program either way.
    const bool endNow = crashRoutine(record) || record.code == EXCEPTION_STACK_OVERFLOW;
    __atomic_store_n(&record.inHandler, false, __ATOMIC_RELEASE);
    return endNow ? EXCEPTION_EXECUTE_HANDLER : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void InstallCrashHandler(CrashRoutine routine)
{
    ReserveCrashStack();
    crashRoutine = routine;
    SetUnhandledExceptionFilter(CrashFilter);
}

LONG WINAPI CrashFilter(EXCEPTION_POINTERS* pointers)
{
    if (pointers == nullptr || pointers->ExceptionRecord == nullptr)
        return EXCEPTION_CONTINUE_SEARCH;
    const DWORD code = pointers->ExceptionRecord->ExceptionCode;
    if (IsPassedOn(code))
        return EXCEPTION_CONTINUE_SEARCH;
    // An overflowed stack has no room left for the report and the dialog.
    if (code == EXCEPTION_STACK_OVERFLOW)
        return RunOnCrashStack(HandleFault, pointers);
    return HandleFault(pointers);
}
