// The run's message boxes: every box of the installer and the uninstaller is
// shown through here (core/MessageBox.h). A hook prepares each box when it
// activates: the run's icons, centring, buttons relabelled from the string
// table (Yes 79, No 80, Cancel 49, Retry 100), button images when the product
// asks for them, buttons and box widened to fit the new captions.
#pragma once

// Makes ShowMessageBox (core/MessageBox.h) use the box below.
void UseRunMessageBoxes();

// The arrow cursor, the run's current top-level window as owner, the hook,
// then the system box; its result.
int ShowRunMessageBox(const wchar_t* text, const wchar_t* caption, unsigned style);
