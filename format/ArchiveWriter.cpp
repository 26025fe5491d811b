/*
 * Builds an archive from its contents and, for a full installer, appends it to a stub executable
 * as a new section. Both public functions go through buildArchive, which leaves the stub checksum
 * field to be filled in afterwards, because in an installer that sum depends on the stub with its
 * new section entry. The requested faults are worked in at the stage where each one leaves the
 * rest of the output consistent, so the order of the steps matters for them too.
 */
#include "format/ArchiveWriter.h"

#include "format/ArchiveHeader.h"
#include "format/ByteWriter.h"
#include "format/Checksum.h"
#include "format/Cipher.h"
#include "format/DataAreaWriter.h"
#include "format/PeEditor.h"
#include "format/PeLayout.h"
#include "format/ScriptPayload.h"
#include "format/ScriptWriter.h"
#include "format/SectionLayout.h"
#include "format/UninstallerImage.h"
#include "format/ZlibStream.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace format {

namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// An archive whose stub checksum is still to be stored at stubChecksumOffset. The layout goes with
// it because the installer needs the section's raw and virtual sizes.
struct BuiltArchive {
    Bytes bytes;
    size_t stubChecksumOffset = 0;
    SectionLayout layout;
};

// Values the stored format cannot hold; the writer refuses them rather than
// cut them short.
std::string unrepresentable(const ArchiveContents& contents, const WriterOptions& options)
{
    const Script& s = contents.script;
    if (options.blockSize == 0)
        return "the block size must be at least one byte";
    if (options.compressionLevel < 0 || options.compressionLevel > 9)
        return "the compression level must be 0 to 9";
    if (s.greetingLink.size() > 0xFFFF)
        return "the greeting page's web address is longer than 65535 bytes";
    if (s.noDowngradeBelow.size() > 0xFF)
        return "the no-downgrade version is longer than 255 bytes";
    if (s.languageNames.size() > 0xFF)
        return "more than 255 languages";
    // Two languages with 50 strings each need exactly 100 entries. A negative count is taken as
    // zero, since the cast would otherwise turn it into a huge number.
    const size_t strings = static_cast<size_t>(std::max(s.stringsPerLanguage, 0)) * s.languageNames.size();
    if (s.localisedStrings.size() != strings)
        return "the localised strings are not strings per language times languages";
    for (const FileRecord& file : contents.files) {
        if (file.content.size() > static_cast<size_t>(kMaxContentSize))
            return "the file \"" + file.name + "\" is larger than 1 GiB";
    }
    return {};
}

// Overwrites header fields after the real sizes and checksums have been worked out and used, so
// the script and data bytes stay as they would be without these faults.
void applyHeaderFaults(ArchiveHeader& header, const WriterFaults& faults)
{
    if (hasFault(faults, WriterFault::BadMagic))
        header.magic = ~kArchiveMagic;
    if (hasFault(faults, WriterFault::WrongEngineVersion))
        header.engineVersion = "31.0.4";
    if (hasFault(faults, WriterFault::ScriptSizeZero))
        header.scriptSize = 0;
    if (hasFault(faults, WriterFault::ScriptSizeTooLarge))
        header.scriptSize = kMaxScriptSize + 1;
    if (hasFault(faults, WriterFault::ArchiveSizeNegative))
        header.archiveSize = -1;
    if (hasFault(faults, WriterFault::ArchiveSizeOneMore))
        ++header.archiveSize;
    if (hasFault(faults, WriterFault::FileCountNegative))
        header.fileCount = -1;
    if (hasFault(faults, WriterFault::DataAreaSizeNegative))
        header.dataAreaSize = -1;
    if (hasFault(faults, WriterFault::DataAreaChecksumWrong))
        ++header.dataAreaChecksum;
    // An archive without files has no first entry to damage; both faults then do nothing.
    if (!header.contentSizes.empty()) {
        if (hasFault(faults, WriterFault::ContentSizeNegative))
            header.contentSizes[0] = -1;
        if (hasFault(faults, WriterFault::ContentSizeTooLarge))
            header.contentSizes[0] = kMaxContentSize + 1;
    }
}

// Works in the order of dependence: the data area, whose size and sum go into the header; the
// script, whose sum is needed to seal it; the layout, which needs the header's length; and then
// the final header. On failure it returns false with error set, and built may be partly filled.
bool buildArchive(const ArchiveContents& contents, const WriterOptions& options, uint32_t alignment,
                  BuiltArchive& built, std::string& error)
{
    error = unrepresentable(contents, options);
    if (!error.empty())
        return false;
    const WriterFaults& faults = options.faults;
    const Script& script = contents.script;

    std::optional<Blowfish> cipher;
    ArchiveHeader header;
    header.productFlags2 = contents.productFlags2;
    if (header.enciphered()) {
        header.cipherKey = contents.cipherKey;
        cipher.emplace(contents.cipherKey);
    }
    // Null stands for an archive that is not enciphered, both for the data blocks and for
    // sealScript.
    const Blowfish* cipherPointer = cipher ? &*cipher : nullptr;

    const BlockCoding coding{(script.productFlags & product_flag::CompressedDataBlocks) != 0, cipherPointer};
    const Bytes data =
        writeDataArea(contents.files, coding, options.compressionLevel, options.blockSize, faults);
    for (const FileRecord& file : contents.files)
        header.contentSizes.push_back(static_cast<int32_t>(file.content.size()));
    header.fileCount = static_cast<int32_t>(contents.files.size());
    header.dataAreaSize = static_cast<int32_t>(data.size());
    header.dataAreaChecksum = checksum(data);

    const Bytes inflated = writeScript(script);
    header.scriptChecksum = checksum(inflated);
    // Changed before sealing, so the script is sealed with the same wrong value that the header
    // carries. It can still be unsealed and inflated, and the mismatch is left for the script
    // decoder to find.
    if (hasFault(faults, WriterFault::ScriptChecksumWrong))
        ++header.scriptChecksum;
    Bytes stream = deflateBytes(inflated, options.compressionLevel);
    // Damaged before sealing, so unsealing brings back the damaged stream and the fault is met
    // when it is inflated.
    if (hasFault(faults, WriterFault::ScriptStreamDamaged))
        stream[0] ^= 0xFF;

    // This first writing only measures the header. The two sizes still at zero have a fixed width,
    // so filling them in later does not move the script; the content-size table must already be
    // complete, as each file adds four bytes.
    ByteWriter provisional;
    writeArchiveHeader(provisional, header);
    // The layout needs the length after enciphering, which can differ from that of the deflated
    // stream.
    const size_t unpaddedScript = cipher ? encipheredSize(stream.size()) : stream.size();
    built.layout = layoutSection(provisional.size(), unpaddedScript, data.size(), header.enciphered(),
                                 script.dataAreaInFile != 0, alignment);
    const Bytes storedScript = sealScript(std::move(stream), header.scriptChecksum, cipherPointer,
                                          static_cast<size_t>(built.layout.scriptPadding));
    if (storedScript.size() > static_cast<size_t>(kMaxScriptSize)) {
        error = "the stored script is larger than 52,428,799 bytes";
        return false;
    }
    // Tested before the cast below: a size of 2147483648 would no longer fit and would come out
    // negative, which the reader refuses.
    if (built.layout.archiveSize > static_cast<uint64_t>(kInt32Max)) {
        error = "the archive is larger than 2 GiB";
        return false;
    }
    header.scriptSize = static_cast<int32_t>(storedScript.size());
    header.archiveSize = static_cast<int32_t>(built.layout.archiveSize);
    applyHeaderFaults(header, faults);

    ByteWriter archive;
    built.stubChecksumOffset = writeArchiveHeader(archive, header);
    archive.bytes(storedScript);
    archive.bytes(data);
    built.bytes = archive.take();
    return true;
}

// Damages the PE headers of the finished installer. The offsets come from placement and are not
// read back from the image, so overwriting the PE offset does not misdirect the writes that follow
// it.
void applyPeFaults(Bytes& installer, const SectionPlacement& placement, const WriterFaults& faults)
{
    const uint32_t entry = placement.entryOffset;
    if (hasFault(faults, WriterFault::PeOffsetTooSmall))
        storeU16(installer, kPeOffsetField, kMinPeOffset - 1);
    if (hasFault(faults, WriterFault::PeOffsetTooLarge))
        storeU16(installer, kPeOffsetField, kMaxPeOffset + 1);
    if (hasFault(faults, WriterFault::SectionCountTooSmall))
        storeU16(installer, placement.peOffset + kSectionCountField, kMinSectionCount - 1);
    // The name .setup fills six of the eight bytes of the entry's name field, so the X becomes the
    // seventh character.
    if (hasFault(faults, WriterFault::SectionNameExtended))
        installer[entry + kSectionName.size()] = 'X';
    if (hasFault(faults, WriterFault::RawOffsetZero))
        storeU32(installer, entry + kSectionRawOffsetField, 0);
    if (hasFault(faults, WriterFault::RawOffsetBeyondFile))
        storeU32(installer, entry + kSectionRawOffsetField, static_cast<uint32_t>(installer.size() + 1));
}

}  // namespace

// The checksum is taken as given, because there is no stub here to compute it from.
WriteResult writeArchive(const ArchiveContents& contents, const WriterOptions& options, uint32_t stubChecksum,
                         uint32_t alignment)
{
    WriteResult result;
    BuiltArchive built;
    if (!buildArchive(contents, options, alignment, built, result.error))
        return result;
    storeU32(built.bytes, built.stubChecksumOffset, stubChecksum);
    result.bytes = std::move(built.bytes);
    result.ok = true;
    return result;
}

// The section is planned first because its alignment decides how far the script is padded. The
// stub must have its new section entry before it is summed, and the sum must be in the archive
// before the archive is copied behind the stub.
WriteResult writeInstaller(ByteView stub, const ArchiveContents& contents, const WriterOptions& options)
{
    WriteResult result;
    SectionPlacement placement;
    if (!planAppendedSection(stub, placement, result.error))
        return result;
    BuiltArchive built;
    if (!buildArchive(contents, options, placement.sectionAlignment, built, result.error))
        return result;

    const SectionLayout& layout = built.layout;
    // A section entry holds 32-bit offsets and sizes, so the end of the section is tested before
    // rawSize is narrowed.
    if (placement.rawOffset + layout.rawSize > 0xFFFFFFFFull) {
        result.error = "the installer would be larger than 4 GiB";
        return result;
    }
    const WriterFaults& faults = options.faults;
    Bytes installer =
        withAppendedSection(stub, placement, kSectionName, static_cast<uint32_t>(layout.rawSize),
                            static_cast<uint32_t>(layout.virtualSize));
    SetupSection section;
    section.peOffset = placement.peOffset;
    section.rawOffset = placement.rawOffset;
    // At this point the image has the new section entry but not yet the archive, which itself has
    // to carry this sum.
    uint32_t stubSum = stubChecksum(installer, section);
    if (hasFault(faults, WriterFault::StubChecksumWrong))
        ++stubSum;
    storeU32(built.bytes, built.stubChecksumOffset, stubSum);

    installer.insert(installer.end(), built.bytes.begin(), built.bytes.end());
    // Brings the file to exactly the end that the section entry gives; bytes added here are zero.
    installer.resize(placement.rawOffset + layout.rawSize, 0);
    if (hasFault(faults, WriterFault::ExtraByteAtEnd))
        installer.push_back(0);
    // Left until last, so that the checksum stored in the archive is the one for the undamaged
    // headers.
    applyPeFaults(installer, placement, faults);

    result.bytes = std::move(installer);
    result.ok = true;
    return result;
}

}  // namespace format
