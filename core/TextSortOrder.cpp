/*
 * Compares texts for sorting; descending swaps the arguments, so both orders share one tie-break.
 */
#include "core/TextSortOrder.h"

int CompareTextsAscending(const String& a, const String& b)
{
    int order = a.CompareNoCase(b);
    return order != 0 ? order : a.Compare(b);
}

int CompareTextsDescending(const String& a, const String& b)
{
    return CompareTextsAscending(b, a);
}
