// The parts of a "content-type" header value.
#pragma once

#include "core/String.h"

// "type/subtype; name=value; ...": type and subtype lower-cased, and the
// value of the parameter named "charset" (any case), unquoted and
// lower-cased. Parts that are not there come back empty.
void ParseContentType(const String& value, String& type, String& subtype, String& charset);
