#include "core/ThreadRegistry.h"

#include "core/CriticalSection.h"
#include "core/List.h"

namespace {

// Recorded while the program's statics are set up, which happens on the main thread.
const std::uint32_t mainThreadId = GetCurrentThreadId();

struct WorkerTable {
    CriticalSection lock;
    List<unsigned int, bool> ids;
};

// Never destroyed: the crash filter may consult it while the process ends.
WorkerTable& Workers()
{
    static WorkerTable* const table = new WorkerTable;
    return *table;
}

}  // namespace

std::uint32_t MainThreadId()
{
    return mainThreadId;
}

void RegisterWorkerThread(std::uint32_t threadId)
{
    WorkerTable& workers = Workers();
    CriticalSectionLock lock(workers.lock);
    workers.ids.Set(threadId, true);
}

void UnregisterWorkerThread(std::uint32_t threadId)
{
    WorkerTable& workers = Workers();
    CriticalSectionLock lock(workers.lock);
    workers.ids.Remove(threadId);
}

bool IsWorkerThread(std::uint32_t threadId)
{
    WorkerTable& workers = Workers();
    CriticalSectionLock lock(workers.lock);
    return workers.ids.Lookup(threadId) != nullptr;
}
