/*
 * Opens a file, notes its size once and reads exact byte ranges from it; Open must succeed before
 * ReadAt is called.
 */
#include "session/OwnFile.h"

namespace {

constexpr DWORD kLargestRead = 1u << 20;

}  // namespace

OwnFile::~OwnFile()
{
    if (handle_ != INVALID_HANDLE_VALUE)
        CloseHandle(handle_);
}

DWORD OwnFile::Open(const String& path)
{
    handle_ = CreateFileW(path.DataW(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE)
        return GetLastError();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_, &size)) {
        // The error code is saved first, since CloseHandle may change it.
        DWORD error = GetLastError();
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return error;
    }
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    return 0;
}

bool OwnFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count)
{
    auto* to = static_cast<std::uint8_t*>(buffer);
    while (count > 0) {
        // Each read carries its own position, split into two halves: offset 0x100000010 becomes
        // Offset 0x10 and OffsetHigh 1.
        OVERLAPPED position = {};
        position.Offset = static_cast<DWORD>(offset);
        position.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD piece = count < kLargestRead ? static_cast<DWORD>(count) : kLargestRead;
        DWORD read = 0;
        // Zero bytes read would otherwise loop forever. On false the buffer may be partly filled.
        if (!ReadFile(handle_, to, piece, &read, &position) || read == 0)
            return false;
        to += read;
        offset += read;
        count -= read;
    }
    return true;
}
