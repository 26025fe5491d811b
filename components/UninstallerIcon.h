// The uninstaller program's icon: the script's uninstaller icon (an ICO
// file image) written over icon group 1 of the uninstaller's resources.
#pragma once

#include "core/String.h"
#include "format/Bytes.h"

#include <cstdint>
#include <vector>

// One image of an ICO file: its 16-byte directory entry and its bytes,
// both inside the file's buffer.
struct IconImage {
    const std::uint8_t* entry;
    const std::uint8_t* data;
    std::uint32_t size;
};

// The images of an ICO file; false when the directory is not that of an
// icon, names no image, or points outside the file.
bool ReadIconImages(const format::Bytes& ico, std::vector<IconImage>& images);

// Each image n (1, 2 ...) as icon resource n and the group of them as icon
// group 1, language 1033, in the program at the wide path; the update is
// committed only when every write succeeded. Failures are logged.
void ReplaceUninstallerIcon(const String& uninstallerPath, const format::Bytes& ico);
