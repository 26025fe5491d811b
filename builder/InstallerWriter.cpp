/*
 * Builds an installer through temporary files beside the output. The script is packed first and
 * the product's files are streamed into a data file. Only then can the layout, the header's sizes
 * and checksums and the stub's new section be fixed, because they depend on the finished data
 * area. The parts are joined in a second file, signed into a third if the plan has a sign command,
 * and the result is renamed to the output. A failure returns false with a message, and the
 * TemporaryFile objects delete what was written so far.
 */
#include "builder/BlockPipeline.h"
#include "builder/InstallerWriter.h"
#include "builder/InterruptCleanup.h"
#include "builder/SigningStep.h"
#include "format/RunningChecksum.h"

#include "format/ArchiveHeader.h"
#include "format/Checksum.h"
#include "format/FileRecordCodec.h"
#include "format/PeEditor.h"
#include "format/PeLayout.h"
#include "format/ScriptPayload.h"
#include "format/ScriptWriter.h"
#include "format/SectionLayout.h"
#include "format/UninstallerImage.h"
#include "format/ZlibStream.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace {

// The most that feedRecords holds of a file at a time, 1 MiB.
constexpr size_t kReadPiece = 1 << 20;

// A file beside the output that becomes the output, or disappears.
class TemporaryFile {
    static std::string hiddenName(const std::string& name, const char* role)
    {
        // For "setup.exe" and the role "part" this gives ".setup.exe.part." and a random number,
        // which keeps builds of the same output from sharing a file.
        std::string hidden(1, '.');
        hidden.append(name).append(1, '.').append(role).append(1, '.');
        return hidden.append(std::to_string(std::random_device{}()));
    }

public:
    // The file lies in the output's own directory, so that the final rename stays within one file
    // system. The path is registered before anything is created under it, which leaves no moment
    // when an interrupt could miss the file.
    explicit TemporaryFile(const fs::path& beside, const char* role)
        : path_(beside.parent_path() / hiddenName(beside.filename().string(), role))
    {
        registerTemporaryFile(path_);
    }
    // Removes first and unregisters second, so an interrupt in between still finds the path. After
    // a successful moveTo only the registration is left to undo.
    ~TemporaryFile()
    {
        std::error_code ec;
        if (!kept_)
            fs::remove(path_, ec);
        unregisterTemporaryFile(path_);
    }
    const fs::path& path() const { return path_; }
    // When the rename fails, kept_ stays false and the destructor still deletes the file.
    bool moveTo(const fs::path& target, std::string& error)
    {
        std::error_code ec;
        fs::rename(path_, target, ec);
        if (ec) {
            error = "cannot write the installer " + target.string() + ": " + ec.message();
            return false;
        }
        kept_ = true;
        return true;
    }

private:
    fs::path path_;
    bool kept_ = false;
};

// The bytes of the record before its content: its length (which counts the
// content and the content checksum too) and the fields up to the content.
format::Bytes recordHead(const format::FileRecord& record, uint64_t contentSize)
{
    format::ByteWriter fields;
    format::writeFileRecordFields(fields, record, 0);
    format::Bytes head = fields.take();
    head.resize(head.size() - 4);  // the content checksum, written after the content
    format::ByteWriter prefix;
    // The length leaves out its own four bytes: a head of 60 bytes and a content of 1000 give 60 +
    // 1000 + 4 = 1064.
    prefix.u32(static_cast<uint32_t>(head.size() + contentSize + 4));
    prefix.bytes(head);
    return prefix.take();
}

// Streams every file into the pipeline as records.
bool feedRecords(const BuildPlan& plan, BlockPipeline& pipeline, const FileProgress& progress,
                 BuildStatistics& statistics, std::string& error)
{
    std::vector<uint8_t> buffer(kReadPiece);
    for (size_t index = 0; index < plan.files.size(); ++index) {
        const PlannedFile& file = plan.files[index];
        std::ifstream in(file.source, std::ios::binary);
        if (!in) {
            error = "cannot read " + file.source.string();
            return false;
        }
        if (!pipeline.feed(recordHead(file.record, file.size)))
            break;
        format::RunningChecksum content;
        uint64_t left = file.size;
        while (left > 0) {
            // A file of 2500000 bytes is read as 1048576, 1048576 and 402848 bytes. An empty file
            // skips the loop and still gets a checksum.
            size_t want = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
            in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(want));
            // The record's length went out with its head, so the content must have exactly the
            // planned size; a short read cannot be made good any more.
            if (static_cast<size_t>(in.gcount()) != want) {
                error = file.source.string() + " became shorter while the installer was built";
                return false;
            }
            format::ByteView piece(buffer.data(), want);
            content.add(piece);
            if (!pipeline.feed(piece))
                break;
            left -= want;
        }
        // After the planned bytes the file must be at its end. One byte more means it changed
        // since it was measured, and the record has no room for it.
        if (in.peek() != std::char_traits<char>::eof()) {
            error = file.source.string() + " grew while the installer was built";
            return false;
        }
        format::ByteWriter checksum;
        checksum.u32(content.value());
        if (!pipeline.feed(checksum.data()))
            break;
        statistics.contentBytes += file.size;
        ++statistics.files;
        if (progress)
            progress(index + 1, statistics.contentBytes);
    }
    if (!pipeline.finish() && error.empty())
        error = "cannot write the data area";
    return error.empty();
}

// A true result may only mean that the bytes reached the stream's buffer. Callers therefore close
// the stream and test it again before they rely on the file.
bool writeAll(std::ofstream& out, format::ByteView bytes)
{
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

}  // namespace

bool writeInstallerFile(const BuildPlan& plan, format::ByteView stub, const fs::path& output,
                        const FileProgress& progress, BuildStatistics& statistics, std::string& error)
{
    format::SectionPlacement placement;
    if (!format::planAppendedSection(stub, placement, error))
        return false;

    const bool enciphered = (plan.archiveFlags & format::product_flag2::Enciphered) != 0;
    // A plan with the Enciphered flag must carry a cipherKey. The cipher has to outlive the
    // pipeline, which gets a pointer to it through the block coding.
    std::optional<format::Blowfish> cipher;
    if (enciphered)
        cipher.emplace(*plan.cipherKey);
    const format::Bytes script = format::writeScript(plan.script);
    const uint32_t scriptChecksum = format::checksum(script);
    const format::Bytes scriptStream = format::deflateBytes(script, plan.compressionLevel);
    format::Bytes storedScript =
        format::sealScript(scriptStream, scriptChecksum, cipher ? &*cipher : nullptr, 0);
    if (storedScript.size() > static_cast<size_t>(format::kMaxScriptSize)) {
        error = "the setup script takes " + std::to_string(storedScript.size()) +
                " bytes when packed; at most 52428799 are allowed (licence, readme and bitmap files count)";
        return false;
    }

    format::ArchiveHeader header;
    header.productFlags2 = plan.archiveFlags;
    header.scriptChecksum = scriptChecksum;
    header.fileCount = static_cast<int32_t>(plan.files.size());
    for (const PlannedFile& file : plan.files)
        header.contentSizes.push_back(static_cast<int32_t>(file.size));
    if (plan.cipherKey)
        header.cipherKey = *plan.cipherKey;
    // This first writing only measures the header. The one further down, with the sizes and
    // checksums filled in, must come out equally long, because the layout is based on this size.
    format::ByteWriter sizing;
    format::writeArchiveHeader(sizing, header);
    const size_t headerSize = sizing.size();

    // The data area goes to a file of its own first: the header before it
    // needs its size and checksum.
    TemporaryFile dataFile(output, "data");
    std::ofstream data(dataFile.path(), std::ios::binary | std::ios::trunc);
    if (!data) {
        error = "cannot write the installer " + output.string() + ": " + std::strerror(errno);
        return false;
    }
    format::BlockCoding coding{(plan.script.productFlags & format::product_flag::CompressedDataBlocks) != 0,
                               cipher ? &*cipher : nullptr};
    BlockPipeline pipeline(coding, plan.compressionLevel, plan.blockSize,
                           [&](format::ByteView framed) { return writeAll(data, framed); });
    if (!feedRecords(plan, pipeline, progress, statistics, error))
        return false;
    // Closing flushes the last buffered bytes, so a full disk may show only here. The file is read
    // again below and must be complete by then.
    data.close();
    if (!data) {
        error = "cannot write the installer " + output.string() + ": " + std::strerror(errno);
        return false;
    }
    statistics.blocks = pipeline.blockCount();
    statistics.dataAreaBytes = pipeline.dataAreaSize();

    const format::SectionLayout layout =
        format::layoutSection(headerSize, storedScript.size(), pipeline.dataAreaSize(), enciphered,
                              plan.script.dataAreaInFile != 0, placement.sectionAlignment);
    // The padding follows from the script's size, so the script was first sealed without any. This
    // second sealing passes no cipher and so relies on layoutSection asking for padding only when
    // the script is plain.
    if (layout.scriptPadding != 0)
        storedScript = format::sealScript(scriptStream, scriptChecksum, nullptr, layout.scriptPadding);
    const uint64_t archiveSize = layout.archiveSize;
    const uint64_t rawSize = layout.rawSize;
    // Checked before the sizes are narrowed: the header keeps the archive size as a signed 32-bit
    // number, where 3000000000 would turn into -1294967296. The section's end in the file must fit
    // 32 unsigned bits as well.
    if (archiveSize > 0x7FFFFFFF || placement.rawOffset + rawSize > 0xFFFFFFFFull) {
        error = "the installer would hold " + std::to_string(archiveSize) +
                " archive bytes; at most 2147483647 fit (compress more or split the product)";
        return false;
    }
    header.scriptSize = static_cast<int32_t>(storedScript.size());
    header.archiveSize = static_cast<int32_t>(archiveSize);
    header.dataAreaSize = static_cast<int32_t>(pipeline.dataAreaSize());
    header.dataAreaChecksum = pipeline.dataAreaChecksum();

    const format::Bytes head =
        format::withAppendedSection(stub, placement, format::kSectionName, static_cast<uint32_t>(rawSize),
                                    static_cast<uint32_t>(layout.virtualSize));
    // Read from the edited head, not from the stub, because the appended section counts towards
    // the image size.
    const uint32_t imageSize = format::loadU32(head, placement.peOffset + format::kImageSizeField);
    if (imageSize > format::kLargestLoadableImage) {
        error = "the installer's image would take " + std::to_string(imageSize) +
                " bytes of memory; the system's loader maps at most " +
                std::to_string(format::kLargestLoadableImage) + " (compress more or split the product)";
        return false;
    }
    format::SetupSection section;
    section.peOffset = placement.peOffset;
    section.rawOffset = placement.rawOffset;
    // Taken over the head with the new section's entry in it, so it has to follow
    // withAppendedSection and precede the final writing of the header.
    header.stubChecksum = format::stubChecksum(head, section);
    format::ByteWriter headerBytes;
    format::writeArchiveHeader(headerBytes, header);

    TemporaryFile installerFile(output, "part");
    std::ofstream installer(installerFile.path(), std::ios::binary | std::ios::trunc);
    std::ifstream dataIn(dataFile.path(), std::ios::binary);
    bool written = writeAll(installer, head) && writeAll(installer, headerBytes.data()) &&
                   writeAll(installer, storedScript);
    // Inserting an empty stream buffer sets the failbit, so a product without data would look like
    // a failed write.
    if (written && pipeline.dataAreaSize() > 0)
        written = static_cast<bool>(installer << dataIn.rdbuf());
    if (written && layout.sectionPadding() > 0)
        written = writeAll(installer, format::Bytes(layout.sectionPadding(), 0));
    installer.close();
    if (!written || !installer) {
        error = "cannot write the installer " + output.string() + " (its temporary file " +
                installerFile.path().filename().string() + " could not be written in full)";
        return false;
    }
    statistics.installerBytes = head.size() + rawSize;
    if (plan.signCommand.empty())
        return installerFile.moveTo(output, error);
    TemporaryFile signedFile(output, "signed");
    if (!signInstaller(plan.signCommand, installerFile.path(), signedFile.path(), error))
        return false;
    std::error_code ec;
    // The sum above describes the unsigned file, so the size is taken again from the signed one.
    statistics.installerBytes = fs::file_size(signedFile.path(), ec);
    return signedFile.moveTo(output, error);
}
