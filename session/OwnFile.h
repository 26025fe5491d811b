// The installer's own executable file, open for shared reading for the whole
// run: positioned reads, and a transient read-only view of the whole file.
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

    // The whole file mapped read-only while the view lives; Data() is null
    // when the system could not map it. Only the pages touched are read.
    class View {
    public:
        explicit View(const OwnFile& file);
        View(const View&) = delete;
        View& operator=(const View&) = delete;
        ~View();
        const std::uint8_t* Data() const { return data_; }

    private:
        HANDLE mapping_ = nullptr;
        const std::uint8_t* data_ = nullptr;
    };

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    std::uint64_t size_ = 0;
};
