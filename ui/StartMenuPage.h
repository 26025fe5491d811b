// The Start-menu page: the name of the product's Start-menu folder.
#pragma once

#include "core/String.h"

// A name that can be confirmed: none of / " < > | * ? : ; in it, no
// backslash at the start and no two backslashes in a row.
bool IsStartMenuName(const String& nameW);

// Next stores the typed text in `folder` (wide) and returns true; Cancel
// returns false.
bool ShowStartMenuPage(String& folder);
