#include "core/Allocator.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "core/Fatal.h"
#include "core/FormatText.h"
#include "core/List.h"

namespace {

constexpr int kAttempts = 100;
constexpr unsigned kMaxReleaseAttempts = 50000;
const char* g_advice = "Make sure the hard drive is not full.";
bool g_hadOutOfMemory = false;
unsigned g_releaseAttempts = 0;

// The release registry: each releaser with whether it is still registered.
// While a release cycle walks it (cycles nest when a releaser's own
// allocation fails), entries are only added or marked as unregistered, so
// that a releaser may register or unregister any releaser; the outermost
// cycle drops the marked ones. Every change allocates before it links, so a
// cycle run from inside a change finds the registry whole.
using ReleaseRegistry = List<MemoryReleaser*, bool>;
int g_releaseCycleDepth = 0;

ReleaseRegistry& Releasers()
{
    // Built without allocating, on first use (static initialisers may
    // register), and never destroyed (static destructors may unregister).
    alignas(ReleaseRegistry) static unsigned char storage[sizeof(ReleaseRegistry)];
    static ReleaseRegistry* registry = new (storage) ReleaseRegistry();
    return *registry;
}

void DropUnregistered(ReleaseRegistry& registry)
{
    Cursor cursor;
    for (auto* entry = registry.Begin(cursor); entry; entry = registry.Next(cursor)) {
        if (!entry->value)
            registry.RemoveAtCursor(cursor);
    }
}

// Size of the request that is failing, for the report of the handler.
std::size_t g_failedRequestSize = 0;

class AllocationFailure final : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

bool RunReleaseCycle()
{
    g_hadOutOfMemory = true;
    if (++g_releaseAttempts > kMaxReleaseAttempts)
        return false;
    ReleaseRegistry& registry = Releasers();
    bool released = false;
    ++g_releaseCycleDepth;
    Cursor cursor;
    for (auto* entry = registry.Begin(cursor); entry; entry = registry.Next(cursor)) {
        if (!entry->value)
            continue;
        try {
            if (entry->key->ReleaseMemory())
                released = true;
        } catch (...) {
        }
    }
    if (--g_releaseCycleDepth == 0)
        DropUnregistered(registry);
    return released;
}

// The report lives outside the stack, so that the dump shows the frames of
// the failing callers rather than the report itself. The fatal path runs once.
char g_report[2048];

[[noreturn]] __attribute__((noinline)) void ReportOutOfMemory(std::size_t size)
{
    char* report = g_report;
    int used = FormatText(report, sizeof g_report,
                          "%s.\r\nAdvice: %s\r\nRequested size = %zu (0x%08zX)\r\n\r\nStack contents:",
                          "Out Of Memory", g_advice, size, size);
    volatile std::uint32_t markers[2] = {0x11223344u, 0x55667788u};
    // The dump reads the stack upwards from the markers, into the callers' frames.
    const volatile std::uint32_t* word =
        reinterpret_cast<const volatile std::uint32_t*>(reinterpret_cast<std::uintptr_t>(markers));
    for (int i = 0; i < 80; ++i) {
        const std::uint32_t value = word[i];
        used += FormatText(report + used, static_cast<int>(sizeof g_report) - used, "%s%08X",
                           i % 8 == 0 ? "\r" : " ", value);
    }
    FatalError("%s", report);
}

// The allocation-failure handler: returns only when memory was released.
void OutOfMemoryHandler()
{
    if (RunReleaseCycle())
        return;
    ReportOutOfMemory(g_failedRequestSize);
}

[[maybe_unused]] const bool g_handlerInstalled = (std::set_new_handler(&OutOfMemoryHandler), true);

// Runs the installed allocation-failure handler for a failed request.
void HandleAllocationFailure(std::size_t size)
{
    std::new_handler handler = std::get_new_handler();
    if (!handler)
        throw AllocationFailure();
    g_failedRequestSize = size;
    handler();
}

// Up to 100 attempts, each failure handled by the handler (which returns
// only after a release); then the allocation-failure exception.
template <class Attempt>
void* AllocateInAttempts(std::size_t size, Attempt attempt)
{
    for (int i = 0; i < kAttempts; ++i) {
        if (void* result = attempt())
            return result;
        HandleAllocationFailure(size);
    }
    throw AllocationFailure();
}

}  // namespace

void* CoreRealloc(void* block, std::size_t size)
{
    if (size == 0)
        size = 1;
    return AllocateInAttempts(size, [&] { return std::realloc(block, size); });
}

void* CoreTryRealloc(void* block, std::size_t size)
{
    if (size == 0)
        size = 1;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (void* result = std::realloc(block, size))
            return result;
        if (!RunReleaseCycle())
            break;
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
    return AllocateInAttempts(size, [&] { return std::malloc(size ? size : 1); });
}

void RegisterReleaser(MemoryReleaser* releaser)
{
    Releasers().Set(releaser, true);
}

void UnregisterReleaser(MemoryReleaser* releaser)
{
    ReleaseRegistry& registry = Releasers();
    if (g_releaseCycleDepth == 0) {
        registry.Remove(releaser);
    } else if (bool* registered = registry.Lookup(releaser)) {
        *registered = false;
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
