// The boxes the installation sequence shows, and its way out.
#pragma once

#include "core/String.h"

// Error box with localised string 21 (or "Error") as caption; in automatic
// mode only with ProductFlags bit 35.
void ShowErrorBox(const String& textW);
// Yes/No question; true for Yes.
bool AskQuestion(const String& textW, const String& captionW);

// Every end of an installation run: the exit routine with code 1.
[[noreturn]] void EndInstallation();
// A refusal: the error box, then the end.
[[noreturn]] void RefuseInstallation(const String& textW);

// `cancel installation`: unless in automatic mode, localised string 98
// with caption string 65 and the warning icon; then the end.
[[noreturn]] void CancelInstallation();
