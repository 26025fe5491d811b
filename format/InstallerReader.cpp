/*
 * Takes an installer held in memory apart in one pass and stops at the first failing step. The
 * setup section gives the archive's bytes, the archive gives header and script, and the script
 * decides where the data area lies and whether its blocks are compressed. Each step needs the
 * results of the one before, so the order is fixed.
 */
#include "format/InstallerReader.h"

#include "format/ArchiveReader.h"
#include "format/ScriptReader.h"
#include "format/UninstallerImage.h"

#include <algorithm>

namespace format {

Code readInstaller(ByteView file, InstallerContents& contents)
{
    if (Code code = locateSetupSection(file, file.size(), contents.section); code != Code::Ok)
        return code;
    // rawOffset is at most the file size by now, so the subtraction cannot wrap. With 1000 bytes
    // of file, offset 400 and raw size 800, the archive is 600 bytes.
    const SetupSection& section = contents.section;
    // As the loader maps it: the section's raw bytes, as far as the file holds them.
    ByteView archive =
        file.subspan(section.rawOffset, std::min<size_t>(section.rawSize, file.size() - section.rawOffset));

    ArchiveReader reader;
    Code code = reader.open(archive);
    // Copied before the code is tested, so a failed open still hands over the header as far as it
    // got.
    contents.header = reader.header();
    if (code != Code::Ok)
        return code;
    code = readScript(reader.inflatedScript(), reader.header().scriptChecksum, contents.script);
    if (code != Code::Ok)
        return code;
    const uint64_t productFlags = contents.script.productFlags;
    code = uninstallerImage(file, section, reader.header(), productFlags, contents.uninstallerImage);
    if (code != Code::Ok)
        return code;

    const bool compressed = (productFlags & product_flag::CompressedDataBlocks) != 0;
    if (contents.script.dataAreaInFile != 0) {
        code = reader.checkFileDataLength(file.size(), section.rawOffset);
        if (code != Code::Ok)
            return code;
        code = reader.beginDataAreaInFile(file.subspan(reader.fileDataStart(section.rawOffset)), compressed);
    } else {
        code = reader.beginDataAreaInImage(compressed);
    }
    if (code != Code::Ok)
        return code;

    contents.files.clear();
    for (size_t i = 0; i < reader.header().contentSizes.size(); ++i) {
        // Added before it is read, so after a failure the last element is the record that failed.
        FileRecord& record = contents.files.emplace_back();
        if ((code = reader.nextFileRecord(record)) != Code::Ok)
            return code;
    }
    return reader.finishDataArea();
}

}  // namespace format
