#include "core/Allocator.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "core/Fatal.h"
#include "core/FormatText.h"

namespace {

constexpr int kAttempts = 100;
constexpr unsigned kMaxReleaseAttempts = 50000;
// The registry is consulted while the heap is exhausted, so it lives in a
// fixed table instead of on the heap.
constexpr int kMaxReleasers = 64;

const char* g_advice = "Make sure the hard drive is not full.";
bool g_hadOutOfMemory = false;
unsigned g_releaseAttempts = 0;
MemoryReleaser* g_releasers[kMaxReleasers];
int g_releaserCount = 0;
// Size of the request that is failing, for the report of the handler.
std::size_t g_failedRequestSize = 0;

class AllocationFailure final : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

bool RunReleaseCycle()
{
    g_hadOutOfMemory = true;
    if (++g_releaseAttempts > kMaxReleaseAttempts) return false;
    // A releaser may unregister itself while it runs: walk a snapshot.
    MemoryReleaser* releasers[kMaxReleasers];
    const int count = g_releaserCount;
    for (int i = 0; i < count; ++i) releasers[i] = g_releasers[i];
    bool released = false;
    for (int i = 0; i < count; ++i) {
        try {
            if (releasers[i]->ReleaseMemory()) released = true;
        } catch (...) {
        }
    }
    return released;
}

[[noreturn]] __attribute__((noinline)) void ReportOutOfMemory(std::size_t size)
{
    char report[2048];
    int used = FormatText(report, sizeof report,
                          "%s.\r\nAdvice: %s\r\nRequested size = %zu (0x%08zX)\r\n\r\nStack contents:",
                          "Out Of Memory", g_advice, size, size);
    volatile std::uint32_t markers[2] = {0x11223344u, 0x55667788u};
    // The dump reads the stack upwards from the markers, into the callers' frames.
    const volatile std::uint32_t* word =
        reinterpret_cast<const volatile std::uint32_t*>(reinterpret_cast<std::uintptr_t>(markers));
    for (int i = 0; i < 80; ++i) {
        const std::uint32_t value = word[i];
        used += FormatText(report + used, static_cast<int>(sizeof report) - used, "%s%08X",
                           i % 8 == 0 ? "\r" : " ", value);
    }
    FatalError("%s", report);
}

// The allocation-failure handler: returns only when memory was released.
void OutOfMemoryHandler()
{
    if (RunReleaseCycle()) return;
    ReportOutOfMemory(g_failedRequestSize);
}

[[maybe_unused]] const bool g_handlerInstalled = (std::set_new_handler(&OutOfMemoryHandler), true);

// Runs the installed allocation-failure handler for a failed request.
void HandleAllocationFailure(std::size_t size)
{
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw AllocationFailure();
    g_failedRequestSize = size;
    handler();
}

} // namespace

void* CoreRealloc(void* block, std::size_t size)
{
    if (size == 0) size = 1;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (void* result = std::realloc(block, size)) return result;
        HandleAllocationFailure(size);
    }
    throw AllocationFailure();
}

void* CoreTryRealloc(void* block, std::size_t size)
{
    if (size == 0) size = 1;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (void* result = std::realloc(block, size)) return result;
        if (!RunReleaseCycle()) break;
    }
    return nullptr;
}

void CoreFree(void* block)
{
    std::free(block);
}

// Object allocations take the same road, so that their failures report the
// requested size too.
void* operator new(std::size_t size)
{
    for (;;) {
        if (void* result = std::malloc(size ? size : 1)) return result;
        HandleAllocationFailure(size);
    }
}

void RegisterReleaser(MemoryReleaser* releaser)
{
    for (int i = 0; i < g_releaserCount; ++i)
        if (g_releasers[i] == releaser) return;
    CORE_CHECK(g_releaserCount < kMaxReleasers);
    g_releasers[g_releaserCount++] = releaser;
}

void UnregisterReleaser(MemoryReleaser* releaser)
{
    for (int i = 0; i < g_releaserCount; ++i) {
        if (g_releasers[i] != releaser) continue;
        for (int j = i + 1; j < g_releaserCount; ++j) g_releasers[j - 1] = g_releasers[j];
        --g_releaserCount;
        return;
    }
}

void SetOutOfMemoryAdvice(const char* advice)
{
    g_advice = advice ? advice : "";
}

bool HadOutOfMemory()
{
    return g_hadOutOfMemory;
}
