// A Windows bitmap decoded from the bytes of a .bmp file: its header, its
// palette and its pixel rows, drawn with the device-independent calls so that
// palette bitmaps keep their indices (the transparency index names one).
#pragma once

#include "core/Win32.h"

#include <cstdint>
#include <vector>

class DibBitmap {
public:
    // False, leaving the bitmap empty, for anything that is not an
    // uncompressed 1, 4, 8, 16, 24 or 32-bit bitmap file.
    bool Load(const std::uint8_t* bytes, std::size_t size);
    bool IsLoaded() const { return width_ > 0 && height_ > 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The stored value of a pixel (the palette index of a palette bitmap),
    // row 0 at the top.
    std::uint32_t PixelValue(int x, int y) const;

    // The whole bitmap into the destination rectangle.
    void Draw(HDC dc, const RECT& destination) const;
    // As Draw, with every pixel whose stored value is `index` left as it was.
    void DrawTransparent(HDC dc, const RECT& destination, std::uint32_t index) const;

private:
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info_.data()); }
    int BitsPerPixel() const { return Info()->bmiHeader.biBitCount; }
    int PaletteSize() const;
    RGBQUAD PixelColour(int x, int y) const;
    // The mask of the pixels valued `index` (white where transparent) and
    // the image with those pixels black, made once per index.
    void BuildTransparentCopy(std::uint32_t index) const;

    std::vector<std::uint8_t> info_;  // BITMAPINFOHEADER and palette
    std::vector<std::uint8_t> bits_;  // rows as stored, bottom-up
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;

    mutable std::vector<RGBQUAD> mask_;
    mutable std::vector<RGBQUAD> masked_;
    mutable std::uint32_t maskIndex_ = 0;
};
