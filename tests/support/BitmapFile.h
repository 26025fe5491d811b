// Bitmap files made in memory for the background tests: palette bitmaps of
// 8 bits per pixel and plain 24-bit ones, bottom-up as usual.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// `indices` row by row from the top, `palette` as COLORREFs.
std::vector<std::uint8_t> PaletteBitmapFile(int width, int height, const std::vector<std::uint8_t>& indices,
                                            const std::vector<COLORREF>& palette);

// `pixels` row by row from the top.
std::vector<std::uint8_t> TrueColourBitmapFile(int width, int height, const std::vector<COLORREF>& pixels);
