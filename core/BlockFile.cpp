// Reading, writing and positioning a BlockFile.
#include "core/BlockFile.h"

#include <cstring>

#include "core/FileErrors.h"
#include "core/Win32.h"

namespace {

constexpr int kWritePiece = 1048576;
// Must stay even: a full chunk then holds whole 16-bit units, and only the end of the data can
// leave an odd byte.
constexpr int kLineChunk = 512;

}  // namespace

// The constant false lets callers store the text and leave in one statement; in ReadSome, which
// returns int, it becomes a count of 0.
bool BlockFile::Fail(const char* text)
{
    lastErrorText_.Assign(text);
    return false;
}

bool BlockFile::FailWithSystemError()
{
    // Saved first and put back last, because building the text may itself change the thread's last
    // error, which callers may still want to read.
    DWORD error = GetLastError();
    lastErrorText_ = SystemErrorText(error);
    SetLastError(error);
    return false;
}

bool BlockFile::CheckReadable()
{
    // Tested before the access flag, since Close leaves canRead_ as the last Open set it.
    if (!IsOpen())
        return Fail("File not open");
    if (!canRead_)
        return Fail("Read access denied");
    return true;
}

bool BlockFile::Read(void* buffer, int n)
{
    if (n < 0) {
        lastErrorText_.Format("Illegal block size %d", n);
        return false;
    }
    // Comes before the pointer and open checks, so an empty read succeeds even with a null buffer
    // or a closed file.
    if (n == 0)
        return true;
    if (buffer == nullptr)
        return Fail("read(NULL)");
    if (!CheckReadable())
        return false;
    if (inMemory_) {
        // Seek accepts positions past the end, hence the first test. The second subtracts instead
        // of adding n to the position, which could overflow. With 10 bytes and position 8, n = 3
        // fails because only 2 are left, and the position stays at 8.
        if (readPosition_ > memory_.Length() || memory_.Length() - readPosition_ < n)
            return Fail("Read past end of file");
        std::memcpy(buffer, memory_.Data() + readPosition_, static_cast<size_t>(n));
        readPosition_ += n;
        return true;
    }
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(n), &got, nullptr))
        return FailWithSystemError();
    // ReadFile reports success at the end of the file with fewer bytes, so the count has to be
    // checked. The file position has by then moved past the bytes that were read.
    if (got < static_cast<DWORD>(n))
        return Fail("Read past end of file");
    return true;
}

int BlockFile::ReadSome(void* buffer, int n)
{
    if (n <= 0) {
        lastErrorText_.Format("Illegal block size %d", n);
        return 0;
    }
    if (buffer == nullptr)
        return Fail("NULL block pointer");
    if (!CheckReadable())
        return 0;
    if (inMemory_) {
        // A position beyond the end counts as nothing available, giving 0 rather than a negative
        // count.
        int available = memory_.Length() > readPosition_ ? memory_.Length() - readPosition_ : 0;
        int count = available < n ? available : n;
        std::memcpy(buffer, memory_.Data() + readPosition_, static_cast<size_t>(count));
        readPosition_ += count;
        return count;
    }
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(n), &got, nullptr))
        return FailWithSystemError();
    return static_cast<int>(got);
}

bool BlockFile::Write(const void* buffer, int n)
{
    if (n < 0)
        return Fail("Illegal block size");
    if (n == 0)
        return true;
    if (buffer == nullptr)
        return Fail("NULL block pointer");
    if (handle_ == nullptr)
        return Fail("File not open");
    if (!canWrite_)
        return Fail("Write access denied");
    const char* bytes = static_cast<const char*>(buffer);
    // 2.5 MiB goes out as two pieces of 1048576 bytes and one of 524288. When a later piece fails,
    // the earlier ones are already in the file.
    while (n > 0) {
        DWORD piece = static_cast<DWORD>(n < kWritePiece ? n : kWritePiece);
        DWORD written = 0;
        if (!WriteFile(handle_, bytes, piece, &written, nullptr))
            return FailWithSystemError();
        if (written < piece)
            return Fail("Not all data could be written");
        bytes += piece;
        n -= static_cast<int>(piece);
    }
    // Flushed once after the last piece, not per piece.
    if (flushAfterWrite_ && !FlushFileBuffers(handle_))
        return FailWithSystemError();
    return true;
}

bool BlockFile::Seek(std::int64_t offset)
{
    if (inMemory_) {
        if (offset < 0 || offset > 0x7FFFFFFF) {
            // No system call has failed here, so the error code is set by hand for
            // FailWithSystemError to turn into text.
            SetLastError(offset < 0 ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_PARAMETER);
            return FailWithSystemError();
        }
        readPosition_ = static_cast<std::int32_t>(offset);
        return true;
    }
    if (handle_ == nullptr)
        return Fail("File not open");
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return SetFilePointerEx(handle_, distance, nullptr, FILE_BEGIN) ? true : FailWithSystemError();
}

bool BlockFile::SeekFromCurrent(std::int64_t offset)
{
    if (inMemory_)
        return Seek(readPosition_ + offset);
    if (handle_ == nullptr)
        return Fail("File not open");
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return SetFilePointerEx(handle_, distance, nullptr, FILE_CURRENT) ? true : FailWithSystemError();
}

// Open calls this once for Append; later writes simply continue from the current position.
bool BlockFile::SeekToEnd()
{
    if (inMemory_)
        return Seek(memory_.Length());
    if (handle_ == nullptr)
        return Fail("File not open");
    LARGE_INTEGER distance;
    distance.QuadPart = 0;
    return SetFilePointerEx(handle_, distance, nullptr, FILE_END) ? true : FailWithSystemError();
}

std::int64_t BlockFile::Tell()
{
    if (inMemory_)
        return readPosition_;
    if (handle_ == nullptr) {
        Fail("File not open");
        return -1;
    }
    // Moving by zero from the current position changes nothing but reports where it is.
    LARGE_INTEGER distance;
    distance.QuadPart = 0;
    LARGE_INTEGER position;
    if (!SetFilePointerEx(handle_, distance, &position, FILE_CURRENT)) {
        FailWithSystemError();
        return -1;
    }
    return position.QuadPart;
}

std::int64_t BlockFile::Size()
{
    // LoadIntoBuffer asks for the size before it sets inMemory_, so that call gets the size from
    // the handle.
    if (inMemory_)
        return memory_.Length();
    if (handle_ == nullptr) {
        Fail("File not open");
        return -1;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_, &size)) {
        FailWithSystemError();
        return -1;
    }
    return size.QuadPart;
}

bool BlockFile::ReadAll(String& dest)
{
    dest.Free();
    if (inMemory_) {
        dest = memory_;
        return true;
    }
    std::int64_t size = Size();
    if (size < 0)
        return false;
    // Leaves room for String's two terminating bytes within a signed 32-bit size.
    if (size > 0x7FFFFFFF - 2)
        return Fail(FileErrorText(FileTooLarge));
    return ReadRange(dest, 0, static_cast<int>(size));
}

bool BlockFile::ReadRange(String& dest, std::int64_t offset, int n)
{
    dest.Free();
    if (n < 0) {
        lastErrorText_.Format("Illegal block size %d", n);
        return false;
    }
    std::int64_t size = Size();
    if (size < 0)
        return false;
    // In a file of 10 bytes, offset 8 with n = 2 is accepted and with n = 3 refused.
    if (offset < 0 || offset + n > size)
        return Fail("Read past end of file");
    // The earlier position is not restored: after success it stands at offset + n.
    if (!Seek(offset))
        return false;
    dest.SetLength(n);
    if (!Read(dest.Bytes(), n)) {
        dest.Free();
        return false;
    }
    return true;
}

// Reads a chunk at a time and puts the file position back to just after the
// line's end, so that lines can be read in any of the three encodings
// without a buffer of their own.
bool BlockFile::ReadTextLine(String& line, int unitSize, bool bigEndian)
{
    line.Free();
    auto unitAt = [&](const unsigned char* p) -> unsigned {
        if (unitSize == 1)
            return p[0];
        return bigEndian ? (p[0] << 8) | p[1] : p[0] | (p[1] << 8);
    };
    auto append = [&](unsigned unit) {
        if (unitSize == 1)
            line.AppendChar(static_cast<char>(unit));
        else
            line.AppendCharW(static_cast<wchar_t>(unit));
    };
    unsigned char chunk[kLineChunk];
    bool readAnything = false;
    for (;;) {
        int got = ReadSome(chunk, kLineChunk);
        int odd = got % unitSize;
        // Half a 16-bit unit at the end is given back and not decoded. If it was all that was
        // read, got becomes 0 and the loop ends.
        if (odd != 0) {
            SeekFromCurrent(-odd);
            got -= odd;
        }
        // Data that ends without a line end still counts as a line: "ab\ncd" yields "ab", then
        // "cd", then false.
        if (got == 0)
            return readAnything;
        readAnything = true;
        for (int i = 0; i < got; i += unitSize) {
            unsigned unit = unitAt(chunk + i);
            if (unit != '\r' && unit != '\n') {
                append(unit);
                continue;
            }
            int consumed = i + unitSize;
            int beyond = 0;
            if (unit == '\r') {
                if (consumed < got) {
                    if (unitAt(chunk + consumed) == '\n')
                        consumed += unitSize;
                } else {
                    // The CR was the chunk's last unit, so a following LF can only be seen by
                    // reading one unit more.
                    unsigned char next[2];
                    beyond = ReadSome(next, unitSize);
                    if (beyond == unitSize && unitAt(next) == '\n')
                        consumed += unitSize;
                }
            }
            // Both reads moved the position, so the unused part is taken back. With 512 bytes read
            // and a CR as the last, a following LF makes this 513 - 512 - 1 = 0; another byte
            // makes it -1, leaving that byte for the next line.
            SeekFromCurrent(consumed - got - beyond);
            return true;
        }
    }
}

bool BlockFile::ReadLine(String& line)
{
    return ReadTextLine(line, 1, false);
}
bool BlockFile::ReadLineW(String& line)
{
    return ReadTextLine(line, 2, false);
}
bool BlockFile::ReadLineBigEndianW(String& line)
{
    return ReadTextLine(line, 2, true);
}

bool BlockFile::Flush()
{
    if (handle_ == nullptr)
        return Fail("File not open");
    return FlushFileBuffers(handle_) ? true : FailWithSystemError();
}

bool BlockFile::SetFileTimes(const FILETIME* created, const FILETIME* accessed, const FILETIME* written)
{
    if (handle_ == nullptr)
        return Fail("File not open");
    return SetFileTime(handle_, created, accessed, written) ? true : FailWithSystemError();
}
