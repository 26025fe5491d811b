#include "format/ArchiveWriter.h"

#include "format/ArchiveHeader.h"
#include "format/ByteWriter.h"
#include "format/Checksum.h"
#include "format/DataBlock.h"
#include "format/FileRecordCodec.h"
#include "format/PeEditor.h"
#include "format/PeLayout.h"
#include "format/ScriptPayload.h"
#include "format/ScriptWriter.h"
#include "format/ZlibStream.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace format {

namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

struct BuiltArchive {
    Bytes bytes;
    size_t stubChecksumOffset = 0;
};

class Faults {
public:
    explicit Faults(const WriterFaults& faults) : faults_(faults) {}
    bool has(WriterFault fault) const { return faults_.count(fault) != 0; }

private:
    const WriterFaults& faults_;
};

uint32_t alignUp(uint64_t value, uint32_t alignment) {
    return static_cast<uint32_t>((value + alignment - 1) / alignment * alignment);
}

// Values the stored format cannot hold; the writer refuses them rather than
// cut them short.
std::string unrepresentable(const ArchiveContents& contents, const WriterOptions& options) {
    const Script& s = contents.script;
    if (options.blockSize == 0) return "the block size must be at least one byte";
    if (options.compressionLevel < 0 || options.compressionLevel > 9) return "the compression level must be 0 to 9";
    if (s.greetingLink.size() > 0xFFFF) return "the greeting page's web address is longer than 65535 bytes";
    if (s.noDowngradeBelow.size() > 0xFF) return "the no-downgrade version is longer than 255 bytes";
    if (s.languageNames.size() > 0xFF) return "more than 255 languages";
    const size_t strings = static_cast<size_t>(std::max(s.stringsPerLanguage, 0)) * s.languageNames.size();
    if (s.localisedStrings.size() != strings)
        return "the localised strings are not strings per language times languages";
    for (const FileRecord& file : contents.files) {
        if (file.content.size() > static_cast<size_t>(kMaxContentSize))
            return "the file \"" + file.name + "\" is larger than 1 GiB";
    }
    return {};
}

Bytes recordStream(const std::vector<FileRecord>& files, const Faults& faults) {
    ByteWriter stream;
    for (size_t i = 0; i < files.size(); ++i) {
        ByteWriter fields;
        uint32_t contentChecksum = checksum(files[i].content);
        if (i == 0 && faults.has(WriterFault::ContentChecksumWrong)) ++contentChecksum;
        writeFileRecordFields(fields, files[i], contentChecksum);
        stream.u32(static_cast<uint32_t>(fields.size()));
        stream.bytes(fields.data());
    }
    return stream.take();
}

std::vector<Bytes> cutIntoPieces(const Bytes& stream, size_t blockSize, const Faults& faults) {
    std::vector<Bytes> pieces;
    for (size_t offset = 0; offset < stream.size(); offset += blockSize) {
        const size_t size = std::min(blockSize, stream.size() - offset);
        pieces.emplace_back(stream.begin() + static_cast<ptrdiff_t>(offset),
                            stream.begin() + static_cast<ptrdiff_t>(offset + size));
    }
    if (faults.has(WriterFault::ExtraRecordStreamBytes)) {
        if (pieces.empty()) pieces.emplace_back();
        pieces.back().push_back(0);
    }
    if (faults.has(WriterFault::ExtraBlockAtEnd)) pieces.push_back(Bytes{0});
    return pieces;
}

Bytes dataArea(const std::vector<Bytes>& pieces, bool compressed, const Blowfish* cipher, int level,
               const Faults& faults) {
    ByteWriter area;
    if (faults.has(WriterFault::EmptyBlockFirst)) {
        area.i32(0);
        area.u32(checksum({}));
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        Bytes encoded = encodeBlockPiece(pieces[i], compressed, level);
        if (i == 0 && faults.has(WriterFault::BlockStreamDamaged) && !encoded.empty()) encoded[0] ^= 0xFF;
        const Bytes stored = sealBlock(std::move(encoded), cipher);
        int32_t length = static_cast<int32_t>(stored.size());
        if (i + 1 == pieces.size() && faults.has(WriterFault::LastBlockLengthTooLong)) ++length;
        uint32_t blockChecksum = checksum(stored);
        if (i == 0 && faults.has(WriterFault::BlockChecksumWrong)) ++blockChecksum;
        area.i32(length);
        area.u32(blockChecksum);
        area.bytes(stored);
    }
    return area.take();
}

void applyHeaderFaults(ArchiveHeader& header, const Faults& faults) {
    if (faults.has(WriterFault::BadMagic)) header.magic = ~kArchiveMagic;
    if (faults.has(WriterFault::WrongEngineVersion)) header.engineVersion = "31.0.4";
    if (faults.has(WriterFault::ScriptSizeZero)) header.scriptSize = 0;
    if (faults.has(WriterFault::ScriptSizeTooLarge)) header.scriptSize = kMaxScriptSize + 1;
    if (faults.has(WriterFault::ArchiveSizeNegative)) header.archiveSize = -1;
    if (faults.has(WriterFault::ArchiveSizeOneMore)) ++header.archiveSize;
    if (faults.has(WriterFault::FileCountNegative)) header.fileCount = -1;
    if (faults.has(WriterFault::DataAreaSizeNegative)) header.dataAreaSize = -1;
    if (faults.has(WriterFault::DataAreaChecksumWrong)) ++header.dataAreaChecksum;
    if (!header.contentSizes.empty()) {
        if (faults.has(WriterFault::ContentSizeNegative)) header.contentSizes[0] = -1;
        if (faults.has(WriterFault::ContentSizeTooLarge)) header.contentSizes[0] = kMaxContentSize + 1;
    }
}

bool buildArchive(const ArchiveContents& contents, const WriterOptions& options, uint32_t alignment,
                  BuiltArchive& built, std::string& error) {
    error = unrepresentable(contents, options);
    if (!error.empty()) return false;
    const Faults faults(options.faults);
    const Script& script = contents.script;

    std::optional<Blowfish> cipher;
    ArchiveHeader header;
    header.productFlags2 = contents.productFlags2;
    if (header.enciphered()) {
        header.cipherKey = contents.cipherKey;
        cipher.emplace(contents.cipherKey);
    }
    const Blowfish* cipherPointer = cipher ? &*cipher : nullptr;

    const Bytes data = dataArea(cutIntoPieces(recordStream(contents.files, faults), options.blockSize, faults),
                                (script.productFlags & kCompressedFlag) != 0, cipherPointer,
                                options.compressionLevel, faults);
    for (const FileRecord& file : contents.files)
        header.contentSizes.push_back(static_cast<int32_t>(file.content.size()));
    header.fileCount = static_cast<int32_t>(contents.files.size());
    header.dataAreaSize = static_cast<int32_t>(data.size());
    header.dataAreaChecksum = checksum(data);

    const Bytes inflated = writeScript(script);
    header.scriptChecksum = checksum(inflated);
    if (faults.has(WriterFault::ScriptChecksumWrong)) ++header.scriptChecksum;
    Bytes stream = deflateBytes(inflated, options.compressionLevel);
    if (faults.has(WriterFault::ScriptStreamDamaged)) stream[0] ^= 0xFF;

    ByteWriter provisional;
    writeArchiveHeader(provisional, header);
    const uint64_t unpadded = provisional.size() + stream.size() + data.size();
    const size_t padding = (alignment - unpadded % alignment) % alignment;
    const Bytes storedScript = sealScript(std::move(stream), header.scriptChecksum, cipherPointer, padding);

    const uint64_t archiveSize = provisional.size() + storedScript.size() + data.size();
    if (storedScript.size() > static_cast<size_t>(kMaxScriptSize)) {
        error = "the stored script is larger than 52,428,799 bytes";
        return false;
    }
    if (archiveSize > static_cast<uint64_t>(kInt32Max)) {
        error = "the archive is larger than 2 GiB";
        return false;
    }
    header.scriptSize = static_cast<int32_t>(storedScript.size());
    header.archiveSize = static_cast<int32_t>(archiveSize);
    applyHeaderFaults(header, faults);

    ByteWriter archive;
    built.stubChecksumOffset = writeArchiveHeader(archive, header);
    archive.bytes(storedScript);
    archive.bytes(data);
    built.bytes = archive.take();
    return true;
}

void applyPeFaults(Bytes& installer, const SectionPlacement& placement, const Faults& faults) {
    const uint32_t entry = placement.entryOffset;
    if (faults.has(WriterFault::PeOffsetTooSmall)) storeU16(installer, kPeOffsetField, kMinPeOffset - 1);
    if (faults.has(WriterFault::PeOffsetTooLarge)) storeU16(installer, kPeOffsetField, kMaxPeOffset + 1);
    if (faults.has(WriterFault::SectionCountTooSmall))
        storeU16(installer, placement.peOffset + kSectionCountField, kMinSectionCount - 1);
    if (faults.has(WriterFault::SectionNameExtended)) installer[entry + kSectionName.size()] = 'X';
    if (faults.has(WriterFault::RawOffsetZero)) storeU32(installer, entry + kSectionRawOffsetField, 0);
    if (faults.has(WriterFault::RawOffsetBeyondFile))
        storeU32(installer, entry + kSectionRawOffsetField, static_cast<uint32_t>(installer.size() + 1));
}

}  // namespace

WriteResult writeArchive(const ArchiveContents& contents, const WriterOptions& options, uint32_t stubChecksum,
                         uint32_t alignment) {
    WriteResult result;
    BuiltArchive built;
    if (!buildArchive(contents, options, alignment, built, result.error)) return result;
    storeU32(built.bytes, built.stubChecksumOffset, stubChecksum);
    result.bytes = std::move(built.bytes);
    result.ok = true;
    return result;
}

WriteResult writeInstaller(ByteView stub, const ArchiveContents& contents, const WriterOptions& options) {
    WriteResult result;
    SectionPlacement placement;
    if (!planAppendedSection(stub, placement, result.error)) return result;
    BuiltArchive built;
    if (!buildArchive(contents, options, placement.sectionAlignment, built, result.error)) return result;

    // The archive fills whole SectionAlignment units (script padding), so that
    // raw size = virtual size = archive length and stripping the section gives
    // the stub's headers back exactly. An enciphered archive cannot be padded
    // inside (its header length is 3 mod 4 and every enciphered piece a
    // multiple of 8): with the data area in the image the section is padded
    // after the archive instead; with the data area in the file, which must
    // end where the data area ends, SizeOfRawData stays unaligned. That is the
    // one combination whose section is not aligned, and whose stripped image
    // keeps the alignment remainder in SizeOfImage.
    const uint32_t archiveLength = static_cast<uint32_t>(built.bytes.size());
    const bool dataInFile = contents.script.dataAreaInFile != 0;
    const uint32_t rawSize = dataInFile ? archiveLength : alignUp(archiveLength, placement.sectionAlignment);
    const Faults faults(options.faults);

    Bytes installer = withAppendedSection(stub, placement, kSectionName, rawSize, archiveLength);
    uint32_t stubSum = checksum(ByteView(installer).subspan(placement.peOffset + kStubChecksumStart));
    if (faults.has(WriterFault::StubChecksumWrong)) ++stubSum;
    storeU32(built.bytes, built.stubChecksumOffset, stubSum);

    installer.insert(installer.end(), built.bytes.begin(), built.bytes.end());
    installer.resize(placement.rawOffset + rawSize, 0);
    if (faults.has(WriterFault::ExtraByteAtEnd)) installer.push_back(0);
    applyPeFaults(installer, placement, faults);

    result.bytes = std::move(installer);
    result.ok = true;
    return result;
}

}  // namespace format
