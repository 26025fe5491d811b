// The file writer: the content of one file onto its path, with retries, an
// optional read-back, and replacement at the next restart when the path
// stays locked. Failures go to the failure summary.
#pragma once

#include "core/String.h"
#include "format/DateFields.h"
#include "format/FileRecord.h"
#include "format/RecordStream.h"

#include <cstdint>

// Whether a file stood at the path before it was written.
enum class PriorFile {
    Missing,
    Existing,
    // Not asked: the writer learns it from its own open (the system tells
    // whether the open replaced a file) or, when no open succeeds, from the
    // path. Asking beforehand costs a scan of the folder under Wine when the
    // file is new.
    Unknown,
};

// `write file`. path is wide; content is written as it stands, through one
// handle that also stamps the date. date, when valid, becomes the creation
// and last-write time (UTC); attributes other than 0xFFFFFFFF are applied
// within the record mask. A file that existed before allows the replacement
// at the next restart (as ProductFlags bit 11 does for any file);
// waitsForRestart is set when the file was registered for it. Returns true
// when the file now holds the content; an unknown prior file is then known.
//
// Whole content may be written again on a retry. Streamed content (a long
// record) goes to the file, or to the temporary file of a replacement, as
// its blocks arrive: once it has begun, a failed write cannot be retried
// and is reported as the last attempt's failure, and damaged content
// removes the partial file and ends the run with the corrupt-installer
// error of the damage (100, or a block's code).
bool WriteFileContent(const String& path, format::RecordContent& content, const format::DateFields& date,
                      std::uint32_t attributes, PriorFile& prior, bool& waitsForRestart);

// Content in memory; a negative size is the corrupt-installer error 5.
bool WriteFileContent(const String& path, const void* content, int size, const format::DateFields& date,
                      std::uint32_t attributes, PriorFile& prior, bool& waitsForRestart);
