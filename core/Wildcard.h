// Wildcard patterns: a pattern cut at '*' into portions that a search finds
// in order. Each portion records where it matched last, so that the replace
// engine can reuse the pieces that '*' stood for.
#pragma once

#include "core/String.h"

struct WildcardA_Occurrence {
    int position = -1;
    int length = 0;
};

struct WildcardA_Portion {
    String text;               // in the pattern's width (narrow or wide)
    WildcardA_Occurrence hit;  // where the portion matched last
};

// The owning sequence of portions that String::SplitWildcard fills.
class WildcardPortions {
public:
    WildcardPortions() = default;
    WildcardPortions(const WildcardPortions&) = delete;
    WildcardPortions& operator=(const WildcardPortions&) = delete;
    ~WildcardPortions();

    int Count() const { return count_; }
    WildcardA_Portion& operator[](int i);
    const WildcardA_Portion& operator[](int i) const;
    WildcardA_Portion& Add();
    void Clear();

private:
    WildcardA_Portion* items_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
};

// String::SplitWildcard / SplitWildcardW chosen by the pattern's width.
inline int SplitWildcardPattern(const char* pattern, int length, WildcardPortions& portions)
{
    return String::SplitWildcard(pattern, portions, length);
}

inline int SplitWildcardPattern(const wchar_t* pattern, int length, WildcardPortions& portions)
{
    return String::SplitWildcardW(pattern, portions, length);
}
