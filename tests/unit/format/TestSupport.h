#pragma once
// Shared fixtures: the real MinGW stub and archive contents that use every
// script field and every optional part of a file record.

#include "format/ArchiveWriter.h"
#include "format/Bytes.h"
#include "format/FileRecord.h"
#include "format/Script.h"

#include <vector>

namespace format::test {

const Bytes& stubExecutable();

// Every field set to a value of its own; ProductFlags bits 2 and 16 set so
// that fields 41 and 68 are present, field 40 non-zero.
Script fullScript();

// The smallest well-formed script: one language, one string.
Script minimalScript();

std::vector<FileRecord> sampleFiles();

struct Layout {
    bool compressed = true;
    bool enciphered = false;
    bool dataInFile = false;
};

ArchiveContents sampleContents(const Layout& layout);

}  // namespace format::test
