/*
 * Sums the whole area, whatever has been taken, and hands out pieces as views without copying.
 */
#include "format/DataAreaSource.h"

#include "format/Checksum.h"

namespace format {

uint32_t MemoryDataArea::checksum()
{
    return format::checksum(bytes_);
}

ByteView MemoryDataArea::take(size_t count)
{
    const ByteView piece = bytes_.subspan(position_, count);
    position_ += count;
    return piece;
}

}  // namespace format
