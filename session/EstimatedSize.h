// The bytes an installation needs on the drive of its directory.
#pragma once

#include "core/String.h"

#include <cstdint>

// The uninstaller image, each file's content rounded up to whole clusters of
// the drive of `directoryW` (4096 bytes when its cluster size cannot be
// found), and the script's extra disk space.
std::uint64_t EstimatedInstallationSize(const wchar_t* directoryW);

// A byte count as the size text of messages and pages ("1.50 MB"), wide.
String SizeTextW(std::int64_t bytes);
