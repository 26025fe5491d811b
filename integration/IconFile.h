// Icon images that the script carries, written out as files.
#pragma once

#include "core/String.h"

#include "format/Bytes.h"

// Writes the bytes to the wide path, replacing what is there; on failure
// errorText receives the reason.
bool WriteIconFile(const String& path, const format::Bytes& bytes, String& errorText);
