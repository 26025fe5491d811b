// The header block of a multipart/form-data POST for HttpClient.
#pragma once

#include "core/String.h"

// Name/value pairs, zero-terminated texts, up to a null name. out receives
// the "Content-Type:" and "Content-Length:" lines, the blank line and the
// multipart text, with the fixed boundary AaB03x (values are not searched
// for it).
void BuildFormData(String& out, const char* name, ...);

// The same with a boundary of the caller's choice, for values that may hold
// AaB03x themselves.
void BuildFormDataWithBoundary(String& out, const char* boundary, const char* name, ...);
