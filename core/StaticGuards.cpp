// The guards of function-local statics (the C++ ABI's __cxa_guard_*), built
// on the system's one-time initialisation. The standard library's own bring
// its POSIX threads layer into every program; these need only kernel32.
// The compiler reads the guard's first byte before it calls in (non-zero:
// initialised); the one-time initialisation object lives in the guard's
// second word.
#include <cstdint>

#include "core/Fatal.h"
#include "core/Win32.h"

namespace {

INIT_ONCE* OnceOf(std::uint64_t* guard)
{
    return reinterpret_cast<INIT_ONCE*>(reinterpret_cast<std::uint32_t*>(guard) + 1);
}

}  // namespace

extern "C" {

// 1: the caller initialises the static and then releases (or aborts) the
// guard; 0: it is initialised already. A thread that meets another one's
// initialisation waits for its end.
int __cxa_guard_acquire(std::uint64_t* guard)
{
    if (__atomic_load_n(reinterpret_cast<std::uint8_t*>(guard), __ATOMIC_ACQUIRE))
        return 0;
    BOOL pending = FALSE;
    if (!InitOnceBeginInitialize(OnceOf(guard), 0, &pending, nullptr))
        InternalFatalError("mw_thread", __LINE__);
    return pending ? 1 : 0;
}

void __cxa_guard_release(std::uint64_t* guard)
{
    __atomic_store_n(reinterpret_cast<std::uint8_t*>(guard), 1, __ATOMIC_RELEASE);
    InitOnceComplete(OnceOf(guard), 0, nullptr);
}

// The initialisation did not complete: the next user tries again.
void __cxa_guard_abort(std::uint64_t* guard)
{
    InitOnceComplete(OnceOf(guard), INIT_ONCE_INIT_FAILED, nullptr);
}

}  // extern "C"
