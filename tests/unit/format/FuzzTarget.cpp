/*
 * Feeds arbitrary bytes to the archive readers and aborts when a reader returns a code that it
 * should not be able to produce. The first input byte selects the whole installer, the script or
 * the record stream, and run() passes the rest on. For the script and the record stream the bytes
 * are wrapped with correct checksums first, so that mutated input reaches the parsing behind those
 * checks. recordStreamInput builds input in the layout that readRecordStream takes apart.
 */
#include "FuzzTarget.h"

#include "format/ByteReader.h"
#include "format/ByteWriter.h"
#include "format/Checksum.h"
#include "format/DataBlock.h"
#include "format/InstallerReader.h"
#include "format/RecordStream.h"
#include "format/ScriptReader.h"

#include <algorithm>
#include <cstdlib>

namespace format::fuzz {

namespace {

const CipherKey kFuzzKey = {7, 6, 5, 4, 3, 2, 1, 0};

Code readInstallerFile(ByteView input)
{
    InstallerContents contents;
    return readInstaller(input, contents);
}

// Passing the input's own checksum makes that comparison succeed; otherwise nearly every mutated
// input would end there and the script's fields would hardly be tested.
Code readScriptBytes(ByteView input)
{
    Script script;
    return readScript(input, checksum(input), script);
}

// The input starts with a flag byte, a block size byte, a count byte and that many 32-bit content
// sizes; what remains is the plain record stream. It is cut into blocks and sealed as an installer
// would hold it, then read back through RecordStream.
Code readRecordStream(ByteView input)
{
    ByteReader reader(input);
    const uint8_t flags = reader.u8();
    // Gives 16 bytes for 0 and 4096 for 255. The added 1 keeps the size above zero, without which
    // the loop below would never advance.
    const size_t blockSize = (size_t{reader.u8()} + 1) * 16;
    std::vector<int32_t> contentSizes(reader.u8());
    for (int32_t& size : contentSizes)
        size = reader.i32();
    const ByteView stream = reader.view(reader.remaining());

    const Blowfish cipher(kFuzzKey);
    // Bit 0 turns compression on and bit 1 the cipher, so two bits reach all four codings. The
    // coding only points to the cipher, which therefore has to live as long as the records are
    // read.
    const BlockCoding coding{(flags & 1) != 0, (flags & 2) ? &cipher : nullptr};
    ByteWriter area;
    for (size_t offset = 0; offset < stream.size(); offset += blockSize) {
        const ByteView piece = stream.subspan(offset, std::min(blockSize, stream.size() - offset));
        const Bytes stored = sealBlock(encodeBlockPiece(piece, coding.compressed, 1), coding.cipher);
        // Length and checksum describe the stored bytes, after compression and enciphering, so
        // they can be written only once the block is sealed.
        area.i32(static_cast<int32_t>(stored.size()));
        area.u32(checksum(stored));
        area.bytes(stored);
    }
    MemoryDataArea source(area.data());
    RecordStream records(source, contentSizes, coding);
    for (size_t i = 0; i < contentSizes.size(); ++i) {
        // Long records are streamed; every other one is left for the next
        // call to read.
        FileRecordFields fields;
        RecordContent content;
        if (Code code = records.next(fields, content, false); code != Code::Ok)
            return code;
        if (!content.whole() && i % 2 == 0) {
            if (Code code = content.read([](ByteView) {}); code != Code::Ok)
                return code;
        }
    }
    return records.finish();
}

}  // namespace

// Count is the number of targets and not a target itself, so it falls through to abort() like any
// value outside the enumeration.
Code run(Target target, ByteView input)
{
    switch (target) {
    case Target::Installer:
        return readInstallerFile(input);
    case Target::Script:
        return readScriptBytes(input);
    case Target::RecordStream:
        return readRecordStream(input);
    case Target::Count:
        break;
    }
    std::abort();
}

// The switch has no default, so a compiler can warn when a new code is missing from it. Until it
// is sorted into one of the groups, a new code counts as undefined and stops the fuzzer.
bool isDefinedResult(Code code)
{
    switch (code) {
    case Code::Ok:
    case Code::NoInstallationData:
    case Code::VersionMismatch:
    case Code::SectionRawOffsetZero:
    case Code::SectionUnreachable:
    case Code::StatusTimeOutOfRange:
    case Code::BadMagic:
    case Code::ScriptSizeOutOfRange:
    case Code::LicenceCountOutOfRange:
    case Code::ScriptChecksumMismatch:
    case Code::ReadmeCountOutOfRange:
    case Code::FileCountNegative:
    case Code::ContentSizeOutOfRange:
    case Code::DataAreaSizeNegative:
    case Code::LanguageCountOutOfRange:
    case Code::StringCountOutOfRange:
    case Code::BadEndMarker:
    case Code::StubUnreadable:
    case Code::AssociationCountOutOfRange:
    case Code::UninstallValueCountOutOfRange:
    case Code::TooManyConditionalDeletions:
    case Code::BitmapSizeOutOfRange:
    case Code::StubChecksumMismatch:
    case Code::TooManyProgramsToClose:
    case Code::AfterSectionUnreadable:
    case Code::PeOffsetOutOfRange:
    case Code::SectionCountOutOfRange:
    case Code::ArchiveSizeNegative:
    case Code::DataAreaLengthMismatch:
    case Code::ScriptNotInflatable:
    case Code::ShortcutCountOutOfRange:
    case Code::DataAreaChecksumMismatch:
    case Code::BlockNotInflatable:
    case Code::BlockLengthNotPositive:
    case Code::BlockChecksumMismatch:
    case Code::BlockLongerThanRest:
    case Code::RecordWithoutName:
    case Code::RecordContentSizeNegative:
    case Code::RecordContentSizeTooLarge:
    case Code::DataAreaBytesLeft:
    case Code::RecordStreamBytesLeft:
    case Code::ContentChecksumMismatch:
        return true;
    // Only a source that reads a file fails its reads; the targets read memory.
    case Code::DataAreaUnreadable:
    // Checked by the engine where the data are used, never by the readers.
    case Code::NegativeContentSize:
    case Code::DeletionDateInvalid:
    case Code::FirewallLineMalformed:
    case Code::FileKindUnknown:
        return false;
    }
    return false;
}

// blockSize is the raw byte and not a length: 3 means (3 + 1) * 16 = 64 bytes. There can be at
// most 255 content sizes, as their count takes one byte.
Bytes recordStreamInput(uint8_t flags, uint8_t blockSize, const std::vector<int32_t>& contentSizes,
                        ByteView stream)
{
    ByteWriter input;
    input.u8(flags);
    input.u8(blockSize);
    input.u8(static_cast<uint8_t>(contentSizes.size()));
    for (int32_t size : contentSizes)
        input.i32(size);
    input.bytes(stream);
    return input.take();
}

}  // namespace format::fuzz

// libFuzzer entry point (clang++ -fsanitize=fuzzer): the first byte chooses
// the reader, the rest is its input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace format::fuzz;
    // Empty input has no byte to choose a target with. A single byte is enough: the reader then
    // gets an empty view.
    if (size == 0)
        return 0;
    const Target target = static_cast<Target>(data[0] % static_cast<uint8_t>(Target::Count));
    if (!isDefinedResult(run(target, format::ByteView(data + 1, size - 1))))
        std::abort();
    return 0;
}
