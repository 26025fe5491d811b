#pragma once
// Decodes the inflated setup script, field by field in stored order, with the
// format's own checks. Defaults that depend on the running system or the
// command line are the engine's; the values come back as stored, except the
// localised strings, whose line breaks become CR LF.

#include "format/Bytes.h"
#include "format/Codes.h"
#include "format/Script.h"

#include <cstdint>
#include <functional>

namespace format {

// `beforeChecksumCheck` runs after field 6, right before the script checksum
// is compared with `expectedChecksum` (the engine shows its background window
// there). Returns Code::Ok or the corrupt-archive code of the first failed
// check; `script` is complete only with Code::Ok.
Code readScript(ByteView inflated, uint32_t expectedChecksum, Script& script,
                const std::function<void()>& beforeChecksumCheck = {});

}  // namespace format
