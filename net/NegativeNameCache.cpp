#include "net/NegativeNameCache.h"

namespace {

constexpr int kPreparedEntries = 25;
constexpr std::int64_t kRememberedSeconds = 60;

}  // namespace

NegativeNameCache::NegativeNameCache(Clock clock) : clock_(clock), failures_(kPreparedEntries) {}

bool NegativeNameCache::Contains(const String& lowerName)
{
    CriticalSectionLock lock(section_);
    const std::int64_t now = clock_().TotalSeconds();
    // Entries sit in the order they were added, so the old ones are first.
    while (failures_.First() && now - failures_.First()->value.TotalSeconds() > kRememberedSeconds)
        failures_.RemoveFirst();
    return failures_.Lookup(lowerName) != nullptr;
}

void NegativeNameCache::Add(const String& lowerName)
{
    CriticalSectionLock lock(section_);
    // A name added again moves to the newest place, keeping the order by age.
    failures_.Remove(lowerName);
    failures_.Set(lowerName, clock_());
    failures_.GrowIfLoaded(4, 2.5);
}

int NegativeNameCache::Count()
{
    CriticalSectionLock lock(section_);
    return failures_.Count();
}
