// The benchmark's limit: what installing a payload costs when nothing is done
// but inflating the installer's own data blocks and writing the files they
// hold. It reads our installer (mapped as a file), inflates each block with
// zlib into a fixed buffer, cuts the record stream into files with the
// header's content sizes and writes each file with one handle. No checksums,
// no dates, attributes, lists or log.
//
//   bench-limit.exe <installer> <target folder>
#include "format/ArchiveHeader.h"
#include "format/ByteReader.h"
#include "format/PeSection.h"

#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Size of the one buffer that every block is inflated into. A block that unpacks to more than this
// is written in several pieces, so the buffer need not match the block size the installer was
// built with.
constexpr size_t kOutputPiece = 256 * 1024;

// A leading '|' marks the text as UTF-8 and is dropped; other text is read in the system's ANSI
// code page.
std::wstring Widen(const std::string& text)
{
    const bool utf8 = !text.empty() && text[0] == '|';
    const char* from = text.c_str() + (utf8 ? 1 : 0);
    // With -1 as the input length the count includes the terminating zero: "a.txt" gives 6, and
    // the resize below cuts it back to 5. A failed conversion gives 0 and ends as an empty string.
    const int length = MultiByteToWideChar(utf8 ? CP_UTF8 : CP_ACP, 0, from, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(utf8 ? CP_UTF8 : CP_ACP, 0, from, -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length > 0 ? length - 1 : 0));
    return wide;
}

// Creates the parents from the top down; the last component, the file name, is never made a
// folder. The search starts at index 3 to step over a drive root: "C:\out\a\b.txt" creates
// "C:\out", then "C:\out\a". Results are ignored because a folder that already exists also counts
// as a failure.
void CreateFolders(const std::wstring& path)
{
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
}

HANDLE CreateTarget(const std::wstring& path)
{
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Folders are created only after a first attempt fails for want of a path, so a file in an
    // existing folder costs a single call.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PATH_NOT_FOUND) {
        CreateFolders(path);
        file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }
    return file;
}

// Walks the record stream piece by piece: each record is its u32 length,
// the fields before the content (the name first), the content and its u32
// checksum.
class RecordWalker {
public:
    // sizes is kept by reference, so the vector must outlive the walker; the target is the
    // walker's own copy.
    RecordWalker(std::wstring target, const std::vector<int32_t>& sizes)
        : target_(std::move(target)), sizes_(sizes)
    {
    }

    // A state machine over input that may be cut anywhere, even inside a length or a name. What is
    // incomplete stays in the members, and the next call goes on from there. False means more
    // records than content sizes, or a file that could not be created or written.
    bool Feed(const uint8_t* bytes, size_t count)
    {
        while (count > 0) {
            size_t used = 0;
            switch (state_) {
            case State::Length:
                used = Gather(bytes, count, 4);
                if (head_.size() == 4) {
                    // Little-endian. The top byte is widened first, since shifting it as an int
                    // could run into the sign bit.
                    const uint32_t length =
                        head_[0] | head_[1] << 8 | head_[2] << 16 | uint32_t{head_[3]} << 24;
                    head_.clear();
                    if (record_ >= sizes_.size())
                        return false;
                    // The record does not state its content size; it comes from the header's list,
                    // matched by record number.
                    left_ = sizes_[record_];
                    // The length counts everything after itself: fields, content and the four
                    // checksum bytes. A length of 1054 with 1000 bytes of content leaves 50 bytes
                    // of fields.
                    fieldsLength_ = length - static_cast<uint32_t>(left_) - 4;
                    state_ = State::Fields;
                }
                break;
            case State::Fields:
                used = Gather(bytes, count, fieldsLength_);
                // OpenFile sets the next state itself, so none is assigned here.
                if (head_.size() == fieldsLength_ && !OpenFile())
                    return false;
                break;
            case State::Content: {
                // Content goes from the inflate buffer straight to the file and is never gathered
                // in head_. The cap at left_ keeps the checksum and the next record out of the
                // file.
                used = count < left_ ? count : static_cast<size_t>(left_);
                DWORD written = 0;
                if (!WriteFile(file_, bytes, static_cast<DWORD>(used), &written, nullptr) || written != used)
                    return false;
                left_ -= used;
                if (left_ == 0)
                    CloseFile();
                break;
            }
            case State::Checksum:
                used = Gather(bytes, count, 4);
                if (head_.size() == 4) {
                    head_.clear();
                    // Counted only once the checksum has passed too, so Records() gives the
                    // records that were complete to their last byte.
                    ++record_;
                    state_ = State::Length;
                }
                break;
            }
            bytes += used;
            count -= used;
        }
        return true;
    }

    size_t Records() const { return record_; }

private:
    enum class State { Length, Fields, Content, Checksum };

    // Collects up to want bytes in head_ over as many calls as it takes and returns how many were
    // used. With 3 of 4 bytes present and 100 offered it takes 1. The caller clears head_ when the
    // item is complete.
    size_t Gather(const uint8_t* bytes, size_t count, size_t want)
    {
        const size_t take = want - head_.size() < count ? want - head_.size() : count;
        head_.insert(head_.end(), bytes, bytes + take);
        return take;
    }

    bool OpenFile()
    {
        // The string ends at the first zero byte, so the fields after the name are skipped.
        const std::string name(reinterpret_cast<const char*>(head_.data()));
        head_.clear();
        file_ = CreateTarget(target_ + L"\\" + Widen(name));
        if (file_ == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "cannot create %s (%lu)\n", name.c_str(), GetLastError());
            return false;
        }
        // An empty file has no content to wait for, so it is closed at once and the checksum is
        // next.
        if (left_ == 0)
            CloseFile();
        else
            state_ = State::Content;
        return true;
    }

    // Also moves the walker on to the checksum; both callers rely on that.
    void CloseFile()
    {
        CloseHandle(file_);
        state_ = State::Checksum;
    }

    std::wstring target_;
    const std::vector<int32_t>& sizes_;
    State state_ = State::Length;
    std::vector<uint8_t> head_;
    size_t fieldsLength_ = 0;
    // Content bytes of the current record still to be written.
    uint64_t left_ = 0;
    size_t record_ = 0;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

// Each block is a zlib stream of its own and needs fresh inflate state, while the walker is shared
// by all blocks, so a record may begin in one block and end in another.
bool InflateBlock(const uint8_t* stored, size_t size, std::vector<uint8_t>& output, RecordWalker& walker)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(stored);
    stream.avail_in = static_cast<uInt>(size);
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = output.data();
        stream.avail_out = static_cast<uInt>(output.size());
        status = inflate(&stream, Z_NO_FLUSH);
        // Cut-off input ends here as well: inflate can make no more progress, reports Z_BUF_ERROR,
        // and the block fails.
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        if (!walker.Feed(output.data(), output.size() - stream.avail_out))
            break;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

}  // namespace

// Exit codes: 2 wrong usage, 3 installer not opened or mapped, 4 archive not found or its header
// not readable, 5 a block failed, 6 the record count differs from the header's.
int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench-limit <installer> <target folder>\n");
        return 2;
    }
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size;
    if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &size))
        return 3;
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const auto* image =
        mapping ? static_cast<const uint8_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) : nullptr;
    if (!image)
        return 3;
    const format::ByteView whole(image, static_cast<size_t>(size.QuadPart));

    format::SetupSection section;
    if (format::locateSetupSection(whole, whole.size(), section) != format::Code::Ok)
        return 4;
    format::ByteReader reader(whole.subspan(section.rawOffset));
    format::ArchiveHeader header;
    if (format::readArchiveHeader(reader, header) != format::Code::Ok)
        return 4;
    // The blocks start after the header and the script, which is skipped unread.
    format::ByteReader blocks(whole.subspan(section.rawOffset + reader.position() + header.scriptSize,
                                            static_cast<size_t>(header.dataAreaSize)));

    RecordWalker walker(argv[2], header.contentSizes);
    std::vector<uint8_t> output(kOutputPiece);
    while (blocks.remaining() > 0) {
        // Each block is framed as length, checksum and stored bytes, the order in which
        // BlockPipeline::drainOne writes them.
        const int32_t length = blocks.i32();
        blocks.u32();  // the block checksum, not tested here
        const format::ByteView stored = blocks.view(static_cast<size_t>(length));
        if (!InflateBlock(stored.data(), stored.size(), output, walker))
            return 5;
    }
    // Catches a data area that ends early, which the block loop alone would not notice.
    return walker.Records() == header.contentSizes.size() ? 0 : 6;
}
