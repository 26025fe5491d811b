// The default pair of fatal-message handlers: a topmost, task-modal error box
// with the arrow cursor. The narrow caption is "FATAL ERROR - <program name>",
// the wide one "FATAL ERROR". Install them with SetFatalMessageHandler and
// SetWideFatalMessageHandler.
#pragma once

void ShowFatalMessageBox(const char* message);
void ShowFatalMessageBoxW(const wchar_t* message);
