// Runs a Windows program as a child process and takes part in its message
// boxes like a user would: reads caption and text, then presses a button
// (a progress page is left alone).
// Needs a display (tests labelled gui); without one Wine returns every box
// at once and nothing can be read.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct SeenDialog {
    std::wstring caption;
    std::wstring text;
};

struct ProgramResult {
    DWORD exitCode = 0;
    bool started = false;
    bool timedOut = false;
    std::vector<SeenDialog> dialogs;
};

// The button id to press for a dialog (IDOK, IDYES, IDNO, IDCANCEL ...).
using DialogAnswer = std::function<int(const SeenDialog&)>;

ProgramResult RunProgram(const std::wstring& commandLine, const DialogAnswer& answer = {},
                         DWORD timeoutMs = 60000);

// A program started without waiting, for a test that drives its windows
// meanwhile: its process id and handle (null when it did not start).
struct StartedProgram {
    DWORD processId = 0;
    DWORD mainThreadId = 0;
    HANDLE process = nullptr;
};

StartedProgram StartProgram(const std::wstring& commandLine);

// Waits up to timeoutMs for the program to end and returns its exit code;
// one still running then is ended and STILL_ACTIVE returned. Closes the
// process handle.
DWORD AwaitExit(StartedProgram& program, DWORD timeoutMs);

// A top-level window of the process with the class, shown or not; null
// when it has none.
HWND FindProcessWindow(DWORD processId, const std::wstring& windowClass);

// Windows form of a path of the build tree (Wine's Z: drive).
std::wstring WindowsPath(const char* unixPath);

// Narrow (UTF-8) to wide, for test messages.
std::wstring Widen(const std::string& text);
