// The fatal ends of the containers: an index out of range and an operation a
// container does not support.
#pragma once

#include <type_traits>
#include <typeinfo>

// "Vector<type>[index]\r\nmax_index = count - 1" through the fatal path; the
// element type is spelt as the platform's type information names it, with
// its kind in front ("class String").
[[noreturn]] void ReportIndexOutOfRange(const std::type_info& elementType, const char* kind, int index,
                                        int count);

// The internal fatal error of the core module at the given line.
[[noreturn]] void ReportUnsupportedOperation(int line);

template <typename T>
[[noreturn]] void ReportIndexOutOfRange(int index, int count)
{
    const char* kind = std::is_union_v<T>   ? "union "
                       : std::is_class_v<T> ? "class "
                       : std::is_enum_v<T>  ? "enum "
                                            : "";
    ReportIndexOutOfRange(typeid(T), kind, index, count);
}
