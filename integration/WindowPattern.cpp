/*
 * Compares a window's class and title with patterns, where an empty pattern sets no condition.
 */
#include "integration/WindowPattern.h"

bool WindowPatternMatches(const String& patternW, const String& textW)
{
    // "*" alone matches any text, even an empty one; "*Setup" matches "My Setup 2" because the
    // rest may stand anywhere.
    if (patternW.LengthW() > 0 && patternW.AtW(0) == L'*')
        return patternW.LengthW() == 1 || textW.ContainsW(patternW.DataW() + 1);
    return textW.EqualsW(patternW.DataW(), patternW.LengthW());
}

bool WindowMatchesPatterns(const String& classPatternW, const String& titlePatternW, const String& classW,
                           const String& titleW)
{
    if (classPatternW.IsEmpty() && titlePatternW.IsEmpty())
        return false;
    return (classPatternW.IsEmpty() || WindowPatternMatches(classPatternW, classW)) &&
           (titlePatternW.IsEmpty() || WindowPatternMatches(titlePatternW, titleW));
}
