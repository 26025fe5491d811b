#include "crash/CrashStack.h"

#include <atomic>

// CallOnStack(top, filter, pointers): switches the stack pointer to top,
// calls filter(pointers) there and comes back to the caller's stack.
extern "C" LONG __cdecl CallOnStack(void* top, LONG (*filter)(EXCEPTION_POINTERS*),
                                    EXCEPTION_POINTERS* pointers);
asm(".text\n"
    ".globl _CallOnStack\n"
    "_CallOnStack:\n"
    "    pushl %ebp\n"
    "    movl %esp, %ebp\n"
    "    movl 8(%ebp), %esp\n"
    "    subl $12, %esp\n"
    "    pushl 16(%ebp)\n"
    "    call *12(%ebp)\n"
    "    movl %ebp, %esp\n"
    "    popl %ebp\n"
    "    ret\n");

namespace {

constexpr SIZE_T kCrashStackSize = 1024 * 1024;

char* crashStack = nullptr;
std::atomic<bool> crashStackInUse{false};

}  // namespace

// Only address space until a crash needs it, so that a run without one
// does not pay for it in memory.
void ReserveCrashStack()
{
    if (crashStack == nullptr)
        crashStack = static_cast<char*>(VirtualAlloc(nullptr, kCrashStackSize, MEM_RESERVE, PAGE_NOACCESS));
}

LONG RunOnCrashStack(LONG (*filter)(EXCEPTION_POINTERS*), EXCEPTION_POINTERS* pointers)
{
    if (crashStack == nullptr || crashStackInUse.exchange(true))
        return filter(pointers);
    if (VirtualAlloc(crashStack, kCrashStackSize, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
        crashStackInUse = false;
        return filter(pointers);
    }
    // The thread information block points at itself at offset 0x18.
    NT_TIB* tib;
    __asm__("movl %%fs:0x18, %0" : "=r"(tib));
    void* const base = tib->StackBase;
    void* const limit = tib->StackLimit;
    tib->StackBase = crashStack + kCrashStackSize;
    tib->StackLimit = crashStack;
    const LONG answer = CallOnStack(crashStack + kCrashStackSize, filter, pointers);
    tib->StackBase = base;
    tib->StackLimit = limit;
    crashStackInUse = false;
    return answer;
}
