// The default pair of fatal-message handlers: a topmost, task-modal error box
// with the arrow cursor. The narrow caption is "FATAL ERROR - <program name>",
// the wide one "FATAL ERROR". Programs of the window library start with this
// pair; the installer replaces it with its own display once it can.
#pragma once

void ShowFatalMessageBox(const char* message);
void ShowFatalMessageBoxW(const wchar_t* message);

// Installs the pair above as the fatal-message handlers.
void InstallFatalMessageBoxes();
