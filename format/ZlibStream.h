#pragma once
// zlib-format streams (with header), processed in 16 KiB input and output pieces.

#include "format/Bytes.h"

#include <optional>

namespace format {

constexpr size_t kZlibPiece = 16 * 1024;

Bytes deflateBytes(ByteView plain, int level);

// Inflates up to the end of the stream; bytes after it are ignored. Only an
// error that zlib reports fails (no value); a stream cut short yields what it
// held, for the checksums that follow to judge.
std::optional<Bytes> inflateBytes(ByteView stored);

// The same, appending the inflated bytes to `out` (false on an error that
// zlib reports, with what came before it appended).
bool inflateAppend(ByteView stored, Bytes& out);

}  // namespace format
