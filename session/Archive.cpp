/*
 * Gives the running installer access to the archive inside its own file. Open comes first, because
 * it locates the setup section and reads the header that the other methods use. OpenDataArea then
 * chooses between the mapped image and the file as the source, NextFileRecord is called for the
 * records, and FinishDataArea ends the reading. Errors are not returned: a check that fails ends
 * the program with a message.
 */
#include "session/Archive.h"

#include "core/Fatal.h"
#include "core/FileErrors.h"
#include "format/PeLayout.h"
#include "format/UninstallerImage.h"
#include "session/BlockReadAhead.h"
#include "session/CorruptInstaller.h"
#include "session/StartupSettings.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Enough for the largest header the checks accept: PE offset 4096, an
// optional header of 65535 bytes and 99 section entries.
constexpr std::uint64_t kLargestHeaders =
    format::kMaxPeOffset + format::kOptionalHeaderStart + 0xFFFF + 99 * format::kSectionEntrySize;

// Two codes have messages of their own; any other is shown by its number through CorruptInstaller.
[[noreturn]] void Fail(format::Code code, const format::ArchiveHeader& header)
{
    if (code == format::Code::NoInstallationData)
        FatalError("This program performs installations and uninstallations.\r\n"
                   "There is no installation data present.\r\n"
                   "No uninstallation parameters were specified.\r\n\r\n"
                   "You should not delete this program or execute it directly.");
    if (code == format::Code::VersionMismatch) {
        const char* title = Startup().engineTitle.Data();
        FatalError("The installer version (31.0.5) does not match the version of %s (%s).  "
                   "Close all applications and reinstall %s.",
                   title, header.engineVersion.c_str(), title);
    }
    CorruptInstaller(format::number(code));
}

// Returns only for Ok, so the code after a check can rely on the step having succeeded.
void Check(format::Code code, const format::ArchiveHeader& header)
{
    if (code != format::Code::Ok)
        Fail(code, header);
}

// Blocks are unpacked ahead on worker threads where one can be started.
std::unique_ptr<format::BlockSupply> MakeBlockSupply(format::DataAreaSource& source,
                                                     const format::BlockCoding& coding)
{
    // If no worker can be started, this object is destroyed on return and the blocks are unpacked
    // in sequence behind the same interface, so the reader needs no second path.
    auto ahead = std::make_unique<BlockReadAhead>(source, coding);
    if (ahead->Start())
        return ahead;
    return std::make_unique<format::SequentialBlocks>(source, coding);
}

// Copies the bytes because the address need not be aligned for a 32-bit read.
std::uint32_t LoadU32(const std::uint8_t* at)
{
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

void SetupArchive::Open(const String& ownPath, const void* image)
{
    if (DWORD error = file_.Open(ownPath))
        FatalErrorW(L"Error code 1: The installer could not open itself.\r\nFilename: %s\r\nError #%d: %s",
                    ownPath.DataW(), static_cast<int>(error), SystemErrorTextW(error).DataW());

    // A smaller file is read whole; of a larger one only as much as the headers can take up.
    format::Bytes head(static_cast<std::size_t>(std::min(file_.Size(), kLargestHeaders)));
    // After a failed read the buffer is emptied, so zeros or partial data are not parsed as
    // headers.
    if (!file_.ReadAt(0, head.data(), head.size()))
        head.clear();
    // This has to come before the next line, since MappedSection works from the section found
    // here.
    Check(format::locateSetupSection(head, file_.Size(), section_), Header());
    Check(reader_.open(MappedSection(image)), Header());
}

// The section's bytes in the mapped image: what the loader mapped of it (no
// further than its virtual size), as far as the image reaches.
format::ByteView SetupArchive::MappedSection(const void* image) const
{
    const auto* base = static_cast<const std::uint8_t*>(image);
    // Only the low 16 bits count, so the headers are looked for in the first 64 KB of the image.
    const std::uint32_t peOffset = LoadU32(base + format::kPeOffsetField) & 0xFFFF;
    const std::uint32_t imageSize = LoadU32(base + peOffset + format::kImageSizeField);
    // Without this test the unsigned subtraction below could wrap. With an image size of 0x5000
    // and a section at 0x4000, at most 0x1000 bytes are returned.
    if (section_.virtualAddress >= imageSize)
        return {};
    return {base + section_.virtualAddress,
            std::min(section_.mappedSize(), imageSize - section_.virtualAddress)};
}

// Exactly `count` bytes from `offset`, or none when they cannot be read.
format::Bytes SetupArchive::ReadPart(std::uint64_t offset, std::uint64_t count)
{
    format::Bytes part(static_cast<std::size_t>(count));
    if (!file_.ReadAt(offset, part.data(), part.size()))
        part.clear();
    return part;
}

// Only the stub and, for a stripped image, the bytes after the section are
// read: the archive itself is never read twice.
void SetupArchive::BuildUninstallerImage(std::uint64_t productFlags)
{
    const format::ArchiveHeader& header = Header();
    // Starts from an empty result, so nothing remains from an earlier call.
    uninstaller_ = UninstallerImage();
    const bool stripped = (header.productFlags2 & format::product_flag2::StripSetupSection) != 0;
    const std::uint64_t size = file_.Size();
    const format::Bytes stub = ReadPart(0, std::min<std::uint64_t>(section_.rawOffset, size));
    // Widened before the addition so that the sum cannot wrap. With an offset of 0x400 and a size
    // of 0x2000, the tail starts at 0x2400.
    const std::uint64_t sectionEnd = static_cast<std::uint64_t>(section_.rawOffset) + section_.rawSize;
    // The comparison also keeps size - sectionEnd from wrapping when the section claims to reach
    // past the end of the file.
    const format::Bytes tail =
        stripped && sectionEnd <= size ? ReadPart(sectionEnd, size - sectionEnd) : format::Bytes();
    Check(format::uninstallerImage({stub, tail, size}, section_, header, productFlags,
                                   uninstaller_.strippedBytes),
          header);
    // Without stripping, the uninstaller is the whole own file, so its size is the file's and not
    // that of the bytes built here.
    uninstaller_.wholeOwnFile = !stripped;
    uninstaller_.size = stripped ? uninstaller_.strippedBytes.size() : size;
}

void SetupArchive::OpenDataArea(bool fromFile, bool compressed)
{
    const format::ArchiveHeader& header = Header();
    // Set before the two paths part, so both get their blocks from the same supply.
    reader_.supplyBlocksWith(MakeBlockSupply);
    if (!fromFile) {
        Check(reader_.beginDataAreaInImage(compressed), header);
        return;
    }
    // The length is checked against the file before a source is laid over that range.
    Check(reader_.checkFileDataLength(file_.Size(), section_.rawOffset), header);
    // Kept in a member because it has to outlive this call: CheckRecords asks it about failures
    // while records are read.
    dataAreaInFile_.emplace(file_, reader_.fileDataStart(section_.rawOffset),
                            static_cast<std::uint64_t>(header.dataAreaSize));
    Check(reader_.beginDataArea(*dataAreaInFile_, compressed), header);
}

void SetupArchive::NextFileRecord(format::FileRecordFields& record, format::RecordContent& content,
                                  bool whole)
{
    CheckRecords(reader_.nextFileRecord(record, content, whole));
}

void SetupArchive::FinishDataArea()
{
    CheckRecords(reader_.finishDataArea());
}

// For an unreadable area in the file, the source gets to report its own failure first. If that
// returns, or the data came from the image, the code is handled like any other.
void SetupArchive::CheckRecords(format::Code code)
{
    if (code == format::Code::DataAreaUnreadable && dataAreaInFile_)
        dataAreaInFile_->ReportFailure();
    Check(code, Header());
}

// The process has one archive, built on the first call; building it does not open it.
SetupArchive& Archive()
{
    static SetupArchive archive;
    return archive;
}
