// printf-style rendering into a caller's buffer, with the conversions the
// system's format strings use (%I64d, %zu, %08zX, ...). The result is always
// terminated and cut to capacity - 1 characters; the functions return its
// length. In wide formats %s and %c take wide arguments.
#pragma once

#include <cstdarg>

int FormatText(char* buffer, int capacity, const char* format, ...);
int FormatTextV(char* buffer, int capacity, const char* format, va_list args);
int FormatTextWV(wchar_t* buffer, int capacity, const wchar_t* format, va_list args);
