// The names that the system's host lookup recently reported as unknown
// (error 11004), so that they are not asked again for 60 seconds. Shared by
// all threads; every operation holds its critical section.
#pragma once

#include "core/CriticalSection.h"
#include "core/DateTime.h"
#include "core/List.h"
#include "core/String.h"

class NegativeNameCache {
public:
    using Clock = DateTime (*)();

    explicit NegativeNameCache(Clock clock = DateTime::NowUtc);
    NegativeNameCache(const NegativeNameCache&) = delete;
    NegativeNameCache& operator=(const NegativeNameCache&) = delete;

    // Drops the entries older than 60 seconds, then looks the name up.
    bool Contains(const String& lowerName);
    void Add(const String& lowerName);
    int Count();

private:
    CriticalSection section_;
    Clock clock_;
    List<String, DateTime> failures_;
};
