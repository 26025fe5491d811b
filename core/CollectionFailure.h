// The fatal ends of the containers: an index out of range and an operation a
// container does not support.
#pragma once

#include <string_view>
#include <type_traits>

// "Vector<type>[index]\r\nmax_index = count - 1" through the fatal path; the
// element type is spelt as the compiler names it, with its kind in front
// ("class String").
[[noreturn]] void ReportIndexOutOfRange(std::string_view elementType, const char* kind, int index, int count);

// The internal fatal error of the core module at the given line.
[[noreturn]] void ReportUnsupportedOperation(int line);

// The name of T as the compiler spells it in its description of this
// function: "... TypeName() [with T = String; ...]".
template <typename T>
constexpr std::string_view TypeName()
{
    constexpr std::string_view function = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr size_t start = function.find(marker) + marker.size();
    return function.substr(start, function.find_first_of(";]", start) - start);
}

template <typename T>
[[noreturn]] void ReportIndexOutOfRange(int index, int count)
{
    const char* kind = std::is_union_v<T>   ? "union "
                       : std::is_class_v<T> ? "class "
                       : std::is_enum_v<T>  ? "enum "
                                            : "";
    ReportIndexOutOfRange(TypeName<T>(), kind, index, count);
}
