// The uninstaller's message boxes, their captions from the restored string
// table, and whether a silent run shows them at all.
#pragma once

#include "core/String.h"

// The wide text of a numbered string with its one "%s" replaced by the
// argument (the text is never used as a format).
String TextWithArgument(int number, const String& argument);

// An error box with the caption of string 21 ("Error" when empty); an empty
// text shows nothing, and a silent run shows nothing unless
// errorBoxesWhenSilent.
void ShowUninstallError(const String& text, bool silent, bool errorBoxesWhenSilent);

// Yes/No with a question icon; true for Yes.
bool AskUninstallQuestion(const String& text, const String& caption);

// A box with the given icon (MB_ICONWARNING ...).
void ShowUninstallMessage(const String& text, const String& caption, unsigned icon);
