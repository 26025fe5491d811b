#pragma once
#include "format/Bytes.h"
#include "format/Script.h"

namespace format {

// The inflated script: every field in stored order, the end marker last.
Bytes writeScript(const Script& script);

}  // namespace format
