/*
 * Builds the headers and body of a multipart form from a variable list of name and value pairs.
 */
#include "net/FormData.h"

#include <cstdarg>

namespace {

void BuildParts(String& out, const char* boundary, const char* name, va_list pairs)
{
    // The body is built first because Content-Length must state its size. With no pairs and the
    // boundary AaB03x it is only the closing line, 12 bytes.
    String parts;
    for (; name; name = va_arg(pairs, const char*)) {
        // A null value becomes an empty field; only a null name ends the list.
        const char* value = va_arg(pairs, const char*);
        parts.AppendAll("--", boundary, "\r\nContent-Disposition: form-data; name=\"", name, "\"\r\n\r\n",
                        value ? value : "", "\r\n", nullptr);
    }
    parts.AppendAll("--", boundary, "--\r\n", nullptr);
    out.Format("Content-Type: multipart/form-data; boundary=%s\r\nContent-Length: %d\r\n\r\n", boundary,
               parts.Length());
    out.Append(parts);
}

}  // namespace

void BuildFormData(String& out, const char* name, ...)
{
    va_list pairs;
    va_start(pairs, name);
    BuildParts(out, "AaB03x", name, pairs);
    va_end(pairs);
}

void BuildFormDataWithBoundary(String& out, const char* boundary, const char* name, ...)
{
    va_list pairs;
    va_start(pairs, name);
    BuildParts(out, boundary, name, pairs);
    va_end(pairs);
}
