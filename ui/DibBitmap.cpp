/*
 * Reads an uncompressed BMP image from memory and draws it stretched, either whole or with one
 * pixel value left out. Load checks the headers and copies the palette and pixels, so the source
 * bytes are not needed afterwards. Plain drawing hands the stored pixels to the system.
 * Transparent drawing decodes each pixel once into a mask and a masked picture, keeps both for
 * later repaints, and combines them with the destination in two passes.
 */
#include "ui/DibBitmap.h"

#include <cstring>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);

std::uint32_t ReadU32(const std::uint8_t* p)
{
    // The bytes are little-endian and are read singly, so the position need not be aligned. The
    // top byte is cast before its shift because a value from 0x80 up would not fit a signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool IsSupportedDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

bool DibBitmap::Load(const std::uint8_t* bytes, std::size_t size)
{
    *this = DibBitmap();
    // The size is tested before the first byte is read; both headers together need 54 bytes.
    if (size < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const std::uint32_t bitsOffset = ReadU32(bytes + 10);
    BITMAPINFOHEADER header;
    // Copied rather than accessed in place, because offset 14 is not aligned for the structure.
    std::memcpy(&header, bytes + kFileHeaderSize, kInfoHeaderSize);
    // Longer header versions pass, but just their first 40 bytes are used. A negative height is
    // valid and means that the top row is stored first.
    if (header.biSize < kInfoHeaderSize || header.biSize > size - kFileHeaderSize ||
        header.biCompression != BI_RGB || header.biPlanes != 1 || !IsSupportedDepth(header.biBitCount) ||
        header.biWidth <= 0 || header.biHeight == 0 || header.biWidth > 0x8000 || header.biHeight > 0x8000 ||
        header.biHeight < -0x8000)
        return false;
    const int width = header.biWidth;
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits need 15 bytes and occupy 16.
    const int stride = ((width * header.biBitCount + 31) / 32) * 4;
    int paletteEntries = 0;
    // A count of zero means the full palette for the depth, for example 16 entries at 4 bits.
    if (header.biBitCount <= 8)
        paletteEntries = header.biClrUsed ? static_cast<int>(header.biClrUsed) : 1 << header.biBitCount;
    if (paletteEntries > 256)
        return false;
    const std::size_t paletteOffset = kFileHeaderSize + header.biSize;
    const std::size_t paletteBytes = static_cast<std::size_t>(paletteEntries) * sizeof(RGBQUAD);
    const std::size_t pixelBytes = static_cast<std::size_t>(stride) * height;
    if (paletteOffset + paletteBytes > size || bitsOffset > size || pixelBytes > size - bitsOffset)
        return false;

    // The stored header is cut to 40 bytes so that the palette follows it directly, as the drawing
    // calls expect, however long the header in the file was. The palette count is made explicit
    // for PaletteSize.
    header.biSize = kInfoHeaderSize;
    header.biClrUsed = static_cast<DWORD>(paletteEntries);
    info_.resize(kInfoHeaderSize + paletteBytes);
    std::memcpy(info_.data(), &header, kInfoHeaderSize);
    std::memcpy(info_.data() + kInfoHeaderSize, bytes + paletteOffset, paletteBytes);
    bits_.assign(bytes + bitsOffset, bytes + bitsOffset + pixelBytes);
    // The fields are filled after the checks; since the object was reset at the start, a rejected
    // image leaves it empty rather than holding the previous one.
    width_ = width;
    height_ = height;
    stride_ = stride;
    return true;
}

int DibBitmap::PaletteSize() const
{
    return static_cast<int>(Info()->bmiHeader.biClrUsed);
}

std::uint32_t DibBitmap::PixelValue(int x, int y) const
{
    // With a positive height the bottom row comes first in memory, so y = 0 is found in the last
    // stored row.
    const bool bottomUp = Info()->bmiHeader.biHeight > 0;
    const std::uint8_t* row =
        bits_.data() + static_cast<std::size_t>(bottomUp ? height_ - 1 - y : y) * stride_;
    const int bits = BitsPerPixel();
    if (bits < 8) {
        const int bitOffset = x * bits;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 gives bit offset 12, hence
        // byte 1 and shift 0, the lower half.
        const int shift = 8 - bits - bitOffset % 8;
        return (row[bitOffset / 8] >> shift) & ((1u << bits) - 1);
    }
    const std::uint8_t* pixel = row + x * (bits / 8);
    std::uint32_t value = 0;
    // Starting at the highest byte puts the little-endian value together: 0x10, 0x20, 0x30 becomes
    // 0x302010.
    for (int i = bits / 8 - 1; i >= 0; --i)
        value = value << 8 | pixel[i];
    return value;
}

void DibBitmap::Draw(HDC dc, const RECT& destination) const
{
    if (!IsLoaded())
        return;
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, destination.left, destination.top, destination.right - destination.left,
                  destination.bottom - destination.top, 0, 0, width_, height_, bits_.data(), Info(),
                  DIB_RGB_COLORS, SRCCOPY);
}

RGBQUAD DibBitmap::PixelColour(int x, int y) const
{
    const std::uint32_t value = PixelValue(x, y);
    const int bits = BitsPerPixel();
    if (bits <= 8) {
        RGBQUAD colour = {};
        // A pixel whose index lies beyond the palette comes out black.
        if (static_cast<int>(value) < PaletteSize())
            std::memcpy(&colour, info_.data() + kInfoHeaderSize + value * sizeof(RGBQUAD), sizeof colour);
        return colour;
    }
    if (bits == 16) {
        // Five bits are widened by repeating the upper ones below, so that 31 becomes 255 and not
        // 248; 16 becomes 132. Blue is in the lowest bits.
        const auto scale = [](std::uint32_t five) { return static_cast<BYTE>(five << 3 | five >> 2); };
        return RGBQUAD{scale(value & 31), scale(value >> 5 & 31), scale(value >> 10 & 31), 0};
    }
    return RGBQUAD{static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                   0};
}

// Both copies are 32-bit, top-down and of the natural size, so that the
// system stretches them alike.
void DibBitmap::BuildTransparentCopy(std::uint32_t index) const
{
    const std::size_t pixels = static_cast<std::size_t>(width_) * height_;
    // Black is the neutral start for both: in the mask it clears the destination, in the picture
    // it adds nothing.
    mask_.assign(pixels, RGBQUAD{});
    masked_.assign(pixels, RGBQUAD{});
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
            // The comparison uses the raw pixel value, which is a palette index up to 8 bits and a
            // packed colour above that.
            if (PixelValue(x, y) == index)
                mask_[at] = RGBQUAD{255, 255, 255, 0};
            else
                masked_[at] = PixelColour(x, y);
        }
    }
    maskIndex_ = index;
}

void DibBitmap::DrawTransparent(HDC dc, const RECT& destination, std::uint32_t index) const
{
    if (!IsLoaded())
        return;
    // The copies are reused while the index stays the same; another index rebuilds them.
    if (mask_.empty() || maskIndex_ != index)
        BuildTransparentCopy(index);

    BITMAPINFO info = {};
    info.bmiHeader.biSize = kInfoHeaderSize;
    info.bmiHeader.biWidth = width_;
    // The negative height declares the copies top-down, matching the order in which they were
    // filled.
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int width = destination.right - destination.left;
    const int height = destination.bottom - destination.top;
    // This mode drops pixels when shrinking instead of blending them; blended mask edges would be
    // neither black nor white and would spoil the two passes.
    SetStretchBltMode(dc, COLORONCOLOR);
    // ANDing with white keeps the destination where the image is transparent, and black clears the
    // rest. The OR pass must come second, as it puts the picture's colours into the cleared
    // places.
    StretchDIBits(dc, destination.left, destination.top, width, height, 0, 0, width_, height_, mask_.data(),
                  &info, DIB_RGB_COLORS, SRCAND);
    StretchDIBits(dc, destination.left, destination.top, width, height, 0, 0, width_, height_, masked_.data(),
                  &info, DIB_RGB_COLORS, SRCPAINT);
}
