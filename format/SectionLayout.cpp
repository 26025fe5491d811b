/*
 * Derives the section's sizes from its three parts: a plain archive is padded inside to a whole
 * number of alignment units, while an enciphered one is rounded up only in raw size, and only with
 * the data area in the image.
 */
#include "format/SectionLayout.h"

namespace format {

namespace {

uint64_t alignUp(uint64_t value, uint32_t alignment)
{
    // Integer division drops the remainder, so `alignment` must not be 0; with 512, 1000 becomes
    // 1024 and 1024 stays as it is.
    return (value + alignment - 1) / alignment * alignment;
}

}  // namespace

SectionLayout layoutSection(uint64_t headerSize, uint64_t storedScriptSize, uint64_t dataAreaSize,
                            bool enciphered, bool dataAreaInFile, uint32_t sectionAlignment)
{
    SectionLayout layout;
    const uint64_t unpadded = headerSize + storedScriptSize + dataAreaSize;
    if (!enciphered)
        layout.scriptPadding = alignUp(unpadded, sectionAlignment) - unpadded;
    layout.archiveSize = unpadded + layout.scriptPadding;
    layout.virtualSize = layout.archiveSize;
    layout.rawSize = dataAreaInFile ? layout.archiveSize : alignUp(layout.archiveSize, sectionAlignment);
    return layout;
}

}  // namespace format
