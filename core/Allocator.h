// The core allocator: every heap block of the core library comes from here.
// An allocation either succeeds or ends the process with the out-of-memory
// report; before giving up it asks the registered releasers for memory.
#pragma once

#include <cstddef>

// Re-sizes (or, for a null block, allocates) a heap block. Never returns
// null: after the release cycle has nothing more to give, the out-of-memory
// report ends the process; after 100 attempts whose releases still did not
// satisfy the request, std::bad_alloc is thrown.
void* CoreRealloc(void* block, std::size_t size);

// As CoreRealloc, but returns null once the releasers have nothing left.
void* CoreTryRealloc(void* block, std::size_t size);

// Releases a block of CoreRealloc / CoreTryRealloc; null is accepted.
void CoreFree(void* block);

// An object that can give memory back when the heap runs out.
class MemoryReleaser {
public:
    // Frees what it can; returns whether it freed anything.
    virtual bool ReleaseMemory() = 0;

protected:
    ~MemoryReleaser() = default;
};

void RegisterReleaser(MemoryReleaser* releaser);
void UnregisterReleaser(MemoryReleaser* releaser);

// Second line of the out-of-memory report. The text must outlive the process
// (it is not copied). Start-up sets "Make sure the hard drive is not full.".
void SetOutOfMemoryAdvice(const char* advice);

// Whether the release registry has ever been consulted in this run.
bool HadOutOfMemory();
