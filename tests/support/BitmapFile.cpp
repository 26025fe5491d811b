/*
 * Builds complete BMP files in memory. The two public functions deliver their pixels as unpadded
 * rows of bytes from the top, and BitmapFile lays out the file header, info header, palette and
 * padded rows, turning the picture upside down on the way. The pixel vectors must hold width times
 * height elements, because the rows are copied without a look at the vector's length.
 */
#include "tests/support/BitmapFile.h"

#include <cstring>

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> BitmapFile(int width, int height, int bits, const std::vector<COLORREF>& palette,
                                     const std::vector<std::uint8_t>& rowsFromTop, int rowBytes)
{
    // A BMP row ends on a multiple of four bytes: five 24-bit pixels are 15 bytes and take 16. The
    // padding keeps the zeros of the vector's fill.
    const int stride = (rowBytes + 3) / 4 * 4;
    const std::size_t header = 14 + sizeof(BITMAPINFOHEADER) + palette.size() * 4;
    std::vector<std::uint8_t> file(header + static_cast<std::size_t>(stride) * height, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutU32(file, 2, static_cast<std::uint32_t>(file.size()));
    PutU32(file, 10, static_cast<std::uint32_t>(header));
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(bits);
    info.biClrUsed = static_cast<DWORD>(palette.size());
    std::memcpy(file.data() + 14, &info, sizeof info);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Palette entries are stored blue, green, red; the reserved fourth byte stays zero.
        std::uint8_t* entry = file.data() + 14 + sizeof info + i * 4;
        entry[0] = GetBValue(palette[i]);
        entry[1] = GetGValue(palette[i]);
        entry[2] = GetRValue(palette[i]);
    }
    // A positive biHeight means bottom-up, so with height 3 the top row goes to slot 2, the last
    // in the file.
    for (int y = 0; y < height; ++y)
        std::memcpy(file.data() + header + static_cast<std::size_t>(height - 1 - y) * stride,
                    rowsFromTop.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    return file;
}

}  // namespace

std::vector<std::uint8_t> PaletteBitmapFile(int width, int height, const std::vector<std::uint8_t>& indices,
                                            const std::vector<COLORREF>& palette)
{
    return BitmapFile(width, height, 8, palette, indices, width);
}

std::vector<std::uint8_t> TrueColourBitmapFile(int width, int height, const std::vector<COLORREF>& pixels)
{
    std::vector<std::uint8_t> rows;
    for (COLORREF pixel : pixels) {
        rows.push_back(GetBValue(pixel));
        rows.push_back(GetGValue(pixel));
        rows.push_back(GetRValue(pixel));
    }
    return BitmapFile(width, height, 24, {}, rows, width * 3);
}
