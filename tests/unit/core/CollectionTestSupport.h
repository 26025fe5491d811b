// Helpers of the container and CSV tests: build collections of texts and
// show them as one comparable text.
#pragma once

#include "core/Collection.h"
#include "tests/unit/core/FatalCapture.h"
#include "core/String.h"

#include <initializer_list>
#include <string>

template <class Texts>
Texts MakeTexts(std::initializer_list<const char*> texts)
{
    Texts result;
    for (const char* text : texts)
        result.AddCopy(String(text));
    return result;
}

// The texts in walk order, joined by "|".
inline std::string Joined(const Collection<String>& texts)
{
    std::string joined;
    bool first = true;
    for (const String& text : texts) {
        if (!first)
            joined += '|';
        joined.append(text.Data(), text.Length());
        first = false;
    }
    return joined;
}

inline std::string Narrow(const String& text)
{
    return std::string(text.Data(), text.Length());
}

inline std::wstring Wide(const String& text)
{
    return std::wstring(text.DataW(), text.LengthW());
}

// Counts what a container does to its elements.
struct Tracked {
    static inline int constructed = 0;
    static inline int assigned = 0;
    static inline int destroyed = 0;
    static void Reset() { constructed = assigned = destroyed = 0; }

    int value = 0;
    Tracked() { ++constructed; }
    Tracked(const Tracked& other) : value(other.value) { ++constructed; }
    Tracked& operator=(const Tracked& other)
    {
        value = other.value;
        ++assigned;
        return *this;
    }
    ~Tracked() { ++destroyed; }
};
