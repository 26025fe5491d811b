#include "core/CollectionFailure.h"

#include "core/Fatal.h"

#include <cxxabi.h>

void ReportIndexOutOfRange(const std::type_info& elementType, const char* kind, int index, int count)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(elementType.name(), nullptr, nullptr, &status);
    const char* name = status == 0 && readable ? readable : elementType.name();
    FatalError("Vector<%s%s>[%d]\r\nmax_index = %d", kind, name, index, count - 1);
}

void ReportUnsupportedOperation(int line)
{
    InternalFatalError("mw_core", line);
}
