// Whether a path lies on removable media: a removable drive, a CD-ROM or a
// RAM disk.
#pragma once

#include "core/String.h"

bool OnRemovableMediaW(const String& path);
