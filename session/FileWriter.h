// The file writer: the content of one file onto its path, with retries, an
// optional read-back, and replacement at the next restart when the path
// stays locked. Failures go to the failure summary.
#pragma once

#include "core/String.h"
#include "format/DateFields.h"
#include "format/FileRecord.h"

#include <cstdint>

// `write file`. path is wide; content is written as it stands. date, when
// valid, becomes the creation and last-write time (UTC); attributes other
// than 0xFFFFFFFF are applied within the record mask. existedBefore allows
// the replacement at the next restart (as ProductFlags bit 11 does for any
// file); waitsForRestart is set when the file was registered for it.
// Returns true when the file now holds the content. A negative size is the
// corrupt-installer error 5.
bool WriteFileContent(const String& path, const void* content, int size, const format::DateFields& date,
                      std::uint32_t attributes, bool existedBefore, bool& waitsForRestart);
