/*
 * Copies pixels from a window's or the screen's device context into an array of 32-bit values,
 * then answers questions about them or writes them as a PNG. Both factories go through the private
 * constructor, which leaves the capture empty when there is no context, no area or the copy fails.
 * The reading methods work on the array alone, so the window may change or close after the
 * capture.
 */
#include "tests/support/ScreenCapture.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace {

// A PNG chunk is length, type, data and CRC, with the numbers big-endian. The length counts the
// data only while the CRC covers type and data, so the empty IEND has length 0 and still a CRC.
void Chunk(std::string& png, const char* type, const std::string& data)
{
    const uint32_t length = static_cast<uint32_t>(data.size());
    const char size[4] = {char(length >> 24), char(length >> 16), char(length >> 8), char(length)};
    png.append(size, 4);
    std::string body = std::string(type, 4) + data;
    png += body;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    const char sum[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    png.append(sum, 4);
}

std::string BigEndian(uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

}  // namespace

ScreenCapture ScreenCapture::OfClient(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    HDC source = GetDC(window);
    ScreenCapture capture(source, client);
    ReleaseDC(window, source);
    return capture;
}

ScreenCapture ScreenCapture::OfScreen(const RECT& area)
{
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // The virtual screen spans all monitors and can start at negative coordinates, so right and
    // bottom are its origin plus its size.
    const RECT screenArea = {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                             top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    RECT onScreen = {};
    // An area wholly off the screen gives an empty rectangle here, and so an empty capture.
    IntersectRect(&onScreen, &area, &screenArea);
    HDC screen = GetDC(nullptr);
    ScreenCapture capture(screen, onScreen);
    ReleaseDC(nullptr, screen);
    return capture;
}

ScreenCapture::ScreenCapture(HDC source, const RECT& area)
{
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (!source || width <= 0 || height <= 0)
        return;
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run from the top, the order pixels_ keeps. With 32 bits a
    // pixel there is no padding between rows, so the bits can be copied as one block.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (BitBlt(memory, 0, 0, width, height, source, area.left, area.top, SRCCOPY)) {
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        pixels_.assign(pixels, pixels + static_cast<size_t>(width) * height);
        for (std::uint32_t& pixel : pixels_)
            pixel &= 0xFFFFFF;
        // The size is set only after a successful copy, so it agrees with the length of pixels_;
        // At relies on that for its bounds check.
        width_ = width;
        height_ = height;
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

COLORREF ScreenCapture::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return CLR_INVALID;
    const std::uint32_t pixel = pixels_[static_cast<size_t>(y) * width_ + x];
    // COLORREF has red in its lowest byte, the stored pixel has blue there: 0x00FF8000 comes out
    // as RGB(255, 128, 0).
    return RGB(pixel >> 16, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

int ScreenCapture::Count(const RECT& area, COLORREF colour) const
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += At(x, y) == colour;
    return count;
}

bool ScreenCapture::SavePng(const std::wstring& path) const
{
    if (Empty())
        return false;
    std::string raw;
    raw.reserve(static_cast<size_t>(height_) * (width_ * 3 + 1));
    for (int y = 0; y < height_; ++y) {
        // Each PNG row starts with a filter byte, 0 for unfiltered. A row of 10 pixels takes 31
        // bytes.
        raw.push_back('\0');
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
            raw.push_back(char((p >> 16) & 0xFF));
            raw.push_back(char((p >> 8) & 0xFF));
            raw.push_back(char(p & 0xFF));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
    // The buffer had the upper limit from compressBound; compress2 has since put the real length
    // into packedSize.
    packed.resize(packedSize);
    std::string png = "\x89PNG\r\n\x1a\n";
    // After the size come bit depth 8, colour type 2 (RGB) and zeros for compression, filter and
    // interlace. The explicit length 5 keeps those zeros, which would otherwise end the string.
    Chunk(png, "IHDR", BigEndian(width_) + BigEndian(height_) + std::string("\x08\x02\x00\x00\x00", 5));
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", "");
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return out.good();
}
