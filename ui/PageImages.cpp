/*
 * Loads bitmap resources by id on first use, keeps them in a static table and draws them in two
 * ways. PaintStretched lets GDI stretch the cached bitmap into a device context. GiveButtonImage
 * makes a scaled 32-bit copy, blended onto the button face colour, and hands that copy to the
 * button. The cached bitmaps belong to the table, so callers must not delete them.
 */
#include "ui/PageImages.h"

#include "session/StartupSettings.h"

#include <cstdint>
#include <vector>

namespace {

constexpr int kFirstImage = kSideImage;
constexpr int kLastImage = kRetryImage;
constexpr int kButtonImageUnits = 10;

// The flag tells a failed load from one not yet tried, so a missing resource is looked up once and
// not at every paint.
struct LoadedImage {
    bool tried = false;
    HBITMAP bitmap = nullptr;
};

// Indexed directly by resource id, which is why PageImage checks the range first.
LoadedImage images[kLastImage + 1];

// 32 bits per pixel, top row first.
BITMAPINFO TopDownInfo(int width, int height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the first row in memory the top one, so pixel (x, y) is at y * width
    // + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The image's pixels as 32-bit BGRA rows, top row first.
bool ReadPixels(HBITMAP bitmap, int& width, int& height, std::vector<std::uint32_t>& pixels)
{
    BITMAP info = {};
    if (!GetObjectW(bitmap, sizeof info, &info))
        return false;
    width = info.bmWidth;
    height = info.bmHeight;
    BITMAPINFO request = TopDownInfo(width, height);
    pixels.assign(static_cast<size_t>(width) * height, 0);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, height, pixels.data(), &request, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // A partial copy counts as a failure.
    return rows == height;
}

// A box filter from the premultiplied source onto the opaque face colour,
// so that the result needs no alpha support from the control that draws it.
HBITMAP ScaledOverFace(HBITMAP source, int width, int height, COLORREF face)
{
    int sourceWidth = 0, sourceHeight = 0;
    std::vector<std::uint32_t> pixels;
    if (width <= 0 || height <= 0 || !ReadPixels(source, sourceWidth, sourceHeight, pixels))
        return nullptr;
    BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    HBITMAP scaled = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!scaled)
        return nullptr;
    auto* out = static_cast<std::uint32_t*>(bits);
    const double faceChannel[3] = {double(GetBValue(face)), double(GetGValue(face)), double(GetRValue(face))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Neighbouring target pixels share their borders, so no source pixel is skipped or
            // counted twice. From 32 columns to 10, x = 3 averages columns 9 to 11: 3 * 32 / 10 =
            // 9 and 4 * 32 / 10 = 12, the end being exclusive.
            const int x0 = x * sourceWidth / width, x1 = (x + 1) * sourceWidth / width;
            const int y0 = y * sourceHeight / height, y1 = (y + 1) * sourceHeight / height;
            double sum[4] = {};
            int count = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++count) {
                    const std::uint32_t p = pixels[static_cast<size_t>(sy) * sourceWidth + sx];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (p >> (8 * c)) & 0xFF;
                }
            // Avoids a division by zero for an empty source range; its sums are 0, so the pixel
            // gets the plain face colour.
            if (count == 0)
                count = 1;
            const double alpha = sum[3] / count / 255.0;
            std::uint32_t value = 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                // The source channel already contains its alpha, so only the face is weighted: 100
                // at alpha 0.5 over a face of 240 gives 100 + 120 = 220.
                const double channel = sum[c] / count + faceChannel[c] * (1.0 - alpha);
                // Capped at 255, as a larger value would spill into the bits of the next channel.
                value |= std::uint32_t(channel > 255 ? 255 : channel) << (8 * c);
            }
            out[static_cast<size_t>(y) * width + x] = value;
        }
    return scaled;
}

}  // namespace

HBITMAP PageImage(int id)
{
    if (id < kFirstImage || id > kLastImage)
        return nullptr;
    LoadedImage& image = images[id];
    if (!image.tried) {
        image.tried = true;
        image.bitmap = static_cast<HBITMAP>(
            LoadImageW(Startup().instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    }
    return image.bitmap;
}

void PaintStretched(HDC dc, const RECT& area, int id)
{
    HBITMAP bitmap = PageImage(id);
    BITMAP info = {};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info))
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    SetStretchBltMode(dc, HALFTONE);
    // Setting HALFTONE requires the brush origin to be set again afterwards, or the brush may be
    // misaligned.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source, 0, 0,
               info.bmWidth, info.bmHeight, SRCCOPY);
    // The cached bitmap has to leave this context before it is deleted, since a bitmap can be
    // selected into only one context at a time.
    SelectObject(source, old);
    DeleteDC(source);
}

void GiveButtonImage(HWND button, int id)
{
    HBITMAP bitmap = PageImage(id);
    if (!button || !bitmap)
        return;
    RECT size = {0, 0, kButtonImageUnits, kButtonImageUnits};
    MapDialogRect(GetParent(button), &size);
    if (HBITMAP scaled = ScaledOverFace(bitmap, size.right, size.bottom, GetSysColor(COLOR_BTNFACE))) {
        HGDIOBJ previous = reinterpret_cast<HGDIOBJ>(
            SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(scaled)));
        // The button hands back the image it had and does not free it, so a replaced copy is
        // deleted here.
        if (previous && previous != scaled)
            DeleteObject(previous);
    }
}
