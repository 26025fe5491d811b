// A named system mutex; the installer's single-instance lock.
#pragma once

#include "core/Win32.h"

class Mutex {
public:
    Mutex() = default;
    ~Mutex() { Close(); }
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // Creates or opens the named mutex, after closing any previous one. With
    // own set the call fails when the mutex already existed (another process
    // has it: the handle stays open, not owned); on success IsOwned() == own.
    bool Create(const char* name, bool own);
    // True at once when owned; a signalled or abandoned mutex becomes owned.
    bool Wait(DWORD ms);
    // Releases (when owned) and closes.
    void Close();

    bool IsOwned() const { return owned_; }
    bool IsOpen() const { return handle_ != nullptr; }

private:
    HANDLE handle_ = nullptr;
    bool owned_ = false;
};
