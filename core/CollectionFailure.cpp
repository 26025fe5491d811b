/*
 * Turns a container's failed operation into a fatal error text.
 */
#include "core/CollectionFailure.h"

#include "core/Fatal.h"

void ReportIndexOutOfRange(std::string_view elementType, const char* kind, int index, int count)
{
    // For an empty container max_index prints as -1.
    FatalError("Vector<%s%.*s>[%d]\r\nmax_index = %d", kind, static_cast<int>(elementType.size()),
               elementType.data(), index, count - 1);
}

void ReportUnsupportedOperation(int line)
{
    InternalFatalError("mw_core", line);
}
