// The window probe (tests/support/WindowProbe.cpp) started as a child
// process, its window found, and its end awaited.
#pragma once

#include <windows.h>

#include <string>

class RunningProbe {
public:
    // Starts the probe with a window of the class; the watched file is
    // checked when the window receives WM_CLOSE.
    RunningProbe(const std::wstring& windowClass, const std::wstring& watchedFile = L"");
    ~RunningProbe();
    RunningProbe(const RunningProbe&) = delete;
    RunningProbe& operator=(const RunningProbe&) = delete;

    // The probe's window once it is there (null after 20 s).
    HWND Window() const { return window_; }
    // The exit code once the probe ended within the time; STILL_ACTIVE if not.
    DWORD ExitCodeWithin(DWORD ms);

private:
    PROCESS_INFORMATION process_ = {};
    HWND window_ = nullptr;
};
