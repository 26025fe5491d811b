#include "net/FormData.h"

#include <cstdarg>

void BuildFormData(String& out, const char* name, ...)
{
    String parts;
    va_list pairs;
    va_start(pairs, name);
    for (; name; name = va_arg(pairs, const char*)) {
        const char* value = va_arg(pairs, const char*);
        parts.AppendAll("--AaB03x\r\nContent-Disposition: form-data; name=\"", name, "\"\r\n\r\n",
                        value ? value : "", "\r\n", nullptr);
    }
    va_end(pairs);
    parts.Append("--AaB03x--\r\n");
    out.Format("Content-Type: multipart/form-data; boundary=AaB03x\r\nContent-Length: %d\r\n\r\n",
               parts.Length());
    out.Append(parts);
}
