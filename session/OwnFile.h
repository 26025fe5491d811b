// The installer's own executable file, open for shared reading for the whole
// run, read at given positions.
#pragma once

#include "core/String.h"
#include "core/Win32.h"

#include <cstddef>
#include <cstdint>

class OwnFile {
public:
    OwnFile() = default;
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;
    ~OwnFile();

    // 0, or the system error code of the failed open. `path` is wide.
    DWORD Open(const String& path);
    std::uint64_t Size() const { return size_; }
    // Exactly `count` bytes from `offset`.
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count);

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    std::uint64_t size_ = 0;
};
