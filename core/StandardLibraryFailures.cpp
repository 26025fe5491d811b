// The standard library's failure hooks for code built without exceptions. A
// container asked for more than it can hold, an index or argument out of
// range, an empty function object called, an exception nobody catches: each
// is a broken invariant of the engine and ends through the one fatal path.
// These definitions take the place of the library's own, which would bring
// its exception classes and its name demangler into the image.
//
// Nothing in the engine throws: its code is built without exceptions, and
// the allocator's exception needs a memory releaser that claims to free
// memory while the heap still fails, of which the engine registers none. So
// the entry points of the exception runtime are the fatal path too, and the
// library's unwinder, its exception heap and the threads layer that heap
// locks with stay out of the image.
#include <cstddef>

#include "core/Fatal.h"

namespace {

[[noreturn]] void BrokenInvariant(int line)
{
    InternalFatalError("mw_core", line);
}

}  // namespace

namespace std {

void __throw_bad_alloc()
{
    BrokenInvariant(__LINE__);
}
void __throw_bad_array_new_length()
{
    BrokenInvariant(__LINE__);
}
void __throw_bad_cast()
{
    BrokenInvariant(__LINE__);
}
void __throw_bad_exception()
{
    BrokenInvariant(__LINE__);
}
void __throw_bad_function_call()
{
    BrokenInvariant(__LINE__);
}
void __throw_bad_typeid()
{
    BrokenInvariant(__LINE__);
}
void __throw_domain_error(const char*)
{
    BrokenInvariant(__LINE__);
}
void __throw_invalid_argument(const char*)
{
    BrokenInvariant(__LINE__);
}
void __throw_length_error(const char*)
{
    BrokenInvariant(__LINE__);
}
void __throw_logic_error(const char*)
{
    BrokenInvariant(__LINE__);
}
void __throw_out_of_range(const char*)
{
    BrokenInvariant(__LINE__);
}
void __throw_out_of_range_fmt(const char*, ...)
{
    BrokenInvariant(__LINE__);
}
void __throw_overflow_error(const char*)
{
    BrokenInvariant(__LINE__);
}
void __throw_range_error(const char*)
{
    BrokenInvariant(__LINE__);
}
void __throw_runtime_error(const char*)
{
    BrokenInvariant(__LINE__);
}
void __throw_underflow_error(const char*)
{
    BrokenInvariant(__LINE__);
}

}  // namespace std

namespace __gnu_cxx {

// std::terminate's default handler.
void __verbose_terminate_handler()
{
    BrokenInvariant(__LINE__);
}

}  // namespace __gnu_cxx

extern "C" {

void* __cxa_allocate_exception(std::size_t)
{
    BrokenInvariant(__LINE__);
}
void __cxa_throw(void*, void*, void (*)(void*))
{
    BrokenInvariant(__LINE__);
}
void* __cxa_begin_catch(void*)
{
    BrokenInvariant(__LINE__);
}
void __cxa_end_catch()
{
    BrokenInvariant(__LINE__);
}
void _Unwind_Resume(void*)
{
    BrokenInvariant(__LINE__);
}
// Called by the unwinder only, which the image does not hold.
int __gxx_personality_v0()
{
    BrokenInvariant(__LINE__);
}

}  // extern "C"
