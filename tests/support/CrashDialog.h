// The crash dialog of a process seen from a test: finding it, reading its
// controls and the clipboard, and keeping Wine's debugger from showing a box
// of its own after it.
#pragma once

#include <windows.h>

#include <string>

// The visible "Illegal Operation" dialog of the process, waiting up to
// timeoutMs; null when none appeared.
HWND WaitForCrashDialog(DWORD processId, DWORD timeoutMs = 30000);

std::string ControlTextA(HWND dialog, int id);
std::wstring ControlTextW(HWND dialog, int id);

// The clipboard's plain text, or "<no text>".
std::string ClipboardText();

// Wine's debugger shows no crash box of its own in this prefix from now on
// (a fault that the crash routine leaves to the system goes on to it, and a
// box of the debugger would wait for a user). Nothing relies on that box.
void SilenceDebuggerBox();
