/*
 * Remembers host addresses in a table whose insertion order doubles as its order of use. A hit or
 * a store takes the entry out and adds it again, so trimming after a store removes what has gone
 * unused longest.
 */
#include "net/NameCache.h"

#include "core/Ticks.h"

namespace {

constexpr std::uint32_t kFreshForMs = 3600000;

bool Cacheable(const String& name)
{
    return !name.IsEmpty() && name.Length() <= kLongestCachedName;
}

String LowerCase(const String& name)
{
    String lower = name;
    lower.ToLowerAscii();
    return lower;
}

}  // namespace

NameCache::NameCache(TickSource ticks) : ticks_(ticks), entries_(kNameCacheSize) {}

bool NameCache::Lookup(const String& name, IP_Address& out, bool anyAge)
{
    if (!Cacheable(name))
        return false;
    const String key = LowerCase(name);
    CriticalSectionLock lock(section_);
    auto* entry = entries_.FindEntry(key);
    if (!entry)
        return false;
    // Copied, because the entry itself is removed before it is added again.
    const DNS_Cache_Data<IP_Address> data = entry->value;
    // An entry aged exactly 3,600,000 ms is already too old. It stays in the table, where a lookup
    // with anyAge can still find it.
    if (!anyAge && TicksBetween(data.storedTick, ticks_()) >= kFreshForMs)
        return false;
    // Taken out and added again: the entry becomes the newest.
    entries_.RemoveEntry(entry);
    // The original tick is stored again, so a hit does not extend the hour.
    entries_.Set(key, data);
    out = data.address;
    return true;
}

void NameCache::Store(const String& name, const IP_Address& address)
{
    if (!Cacheable(name) || address.IsNone())
        return;
    const String key = LowerCase(name);
    CriticalSectionLock lock(section_);
    entries_.Remove(key);
    entries_.Set(key, {ticks_(), address});
    entries_.TruncateTo(kNameCacheSize);
}

int NameCache::Count()
{
    CriticalSectionLock lock(section_);
    return entries_.Count();
}
