// The archive in the installer's own ".setup" section: header, script, data
// area and the uninstaller image. The header, the script and (by default) the
// data area are read in place from the module image that the loader mapped;
// every inconsistency ends the run through the corrupt-installer error.
#pragma once

#include "core/String.h"
#include "format/ArchiveReader.h"
#include "format/Bytes.h"
#include "format/FileRecord.h"
#include "format/PeSection.h"
#include "session/FileDataArea.h"
#include "session/OwnFile.h"

#include <cstdint>
#include <optional>

// What the uninstaller is written from: the own file as it is, or (with
// ProductFlags2 bit 5) the bytes of the file without the ".setup" section.
struct UninstallerImage {
    bool wholeOwnFile = true;
    format::Bytes strippedBytes;  // only when not the whole own file
    std::uint64_t size = 0;
};

class SetupArchive {
public:
    // `ownPath` (wide) is the installer's file, `image` the base address at
    // which that same file is mapped as a module. Locates the section from
    // the file's headers, then checks the header and inflates the script.
    void Open(const String& ownPath, const void* image);

    const format::ArchiveHeader& Header() const { return reader_.header(); }
    const format::Bytes& InflatedScript() const { return reader_.inflatedScript(); }

    // Built once, right after the script has been read (`productFlags` is
    // script field 1): stub bytes, stub checksum, the section cut out.
    void BuildUninstallerImage(std::uint64_t productFlags);
    const UninstallerImage& Uninstaller() const { return uninstaller_; }

    // Before the first file: the data area from the image, or read piece by
    // piece from the file (script field 53), and its checksum. `compressed`
    // is ProductFlags bit 5.
    void OpenDataArea(bool fromFile, bool compressed);
    // The next file record, checked; called once per file. Its content is
    // whole and checked, or, for a long record unless `whole`, streamed from
    // the following blocks (see format::RecordStream); it stays valid until
    // the next call.
    void NextFileRecord(format::FileRecordFields& record, format::RecordContent& content, bool whole);
    // True when that next record starts with the reading of a data block.
    bool NextRecordNeedsBlock() const { return reader_.nextRecordNeedsBlock(); }
    // After the last record: nothing may be left over.
    void FinishDataArea();

private:
    format::ByteView MappedSection(const void* image) const;
    // A record's code; a failed read of the data area in the file ends the
    // run with its own message.
    void CheckRecords(format::Code code);
    format::Bytes ReadPart(std::uint64_t offset, std::uint64_t count);

    OwnFile file_;
    format::SetupSection section_;
    std::optional<FileDataArea> dataAreaInFile_;
    format::ArchiveReader reader_;
    UninstallerImage uninstaller_;
};

// The archive of this run.
SetupArchive& Archive();
