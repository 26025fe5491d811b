#include "core/CriticalSection.h"

#include "core/Kernel32Function.h"

namespace {

using TryEnterFunction = BOOL(WINAPI*)(LPCRITICAL_SECTION);

// Looked up while the program's statics are set up, before any thread starts.
const TryEnterFunction tryEnterCriticalSection =
    Kernel32Function<TryEnterFunction>("TryEnterCriticalSection");

}  // namespace

bool CriticalSection::TryEnter()
{
    return tryEnterCriticalSection && tryEnterCriticalSection(&section_);
}
