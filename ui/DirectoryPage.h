// The destination-folder page: the installation folder, a Browse button and
// the space the installation needs and finds on the typed folder's drive.
#pragma once

#include "core/String.h"

// Next stores the typed text in `folder` (wide) and returns true; Cancel
// returns false. A page that cannot be shown leaves the folder as it was.
bool ShowDirectoryPage(String& folder);
