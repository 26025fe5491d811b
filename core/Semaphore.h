// A counting semaphore of the system.
#pragma once

#include "core/Win32.h"

class Semaphore {
public:
    Semaphore() = default;
    ~Semaphore() { Close(); }
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // A null name makes an unnamed semaphore; an existing one is closed first.
    bool Create(long initialCount, const char* name = nullptr);
    bool Release(long count = 1);
    // True when a count was taken within ms.
    bool Wait(DWORD ms = INFINITE);
    void Close();

private:
    HANDLE handle_ = nullptr;
};
