// A file held open without any sharing, so that it cannot be deleted at once.
#pragma once

#include "core/String.h"
#include "core/Win32.h"

class HeldFile {
public:
    explicit HeldFile(const String& path)
        : handle_(CreateFileW(path.DataW(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile()
    {
        if (IsHeld())
            CloseHandle(handle_);
    }
    bool IsHeld() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};
