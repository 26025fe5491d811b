// Finding and reading the crash dialog of a process from a test.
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
