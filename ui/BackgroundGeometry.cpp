/*
 * Computes colours and rectangles with integers alone, touching no device context. BandedGradient
 * splits the height into bands and subtracts per-component steps from the top colour, carrying the
 * division's remainders so that rounding errors do not pile up. The bitmap's place is found in two
 * stages: BitmapTarget shrinks or enlarges the client area, then PlaceBitmap fits the image into
 * that result.
 */
#include "ui/BackgroundGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The per-band steps of one colour component, top minus bottom spread over
// `count` bands.
std::vector<int> ComponentSteps(int top, int bottom, int count)
{
    // Going from 10 to 0 in 4 bands gives quotient 2 and remainder 2; the running sum reaches 4 at
    // the second and fourth band, so the steps are 2, 3, 2, 3 and add up to 10. The count must be
    // positive.
    const int difference = top - bottom;
    const int quotient = difference / count;
    const int remainder = std::abs(difference % count);
    // Division truncates toward zero, so the extra unit takes the sign of the difference; a
    // component that grows downwards has negative steps.
    const int unit = difference < 0 ? -1 : 1;
    std::vector<int> steps(count, quotient);
    int sum = 0;
    for (int& step : steps) {
        sum += remainder;
        if (sum >= count) {
            step += unit;
            sum -= count;
        }
    }
    return steps;
}

RECT Centred(const RECT& target, int width, int height)
{
    const int left = target.left + (target.right - target.left - width) / 2;
    const int top = target.top + (target.bottom - target.top - height) / 2;
    return RECT{left, top, left + width, top + height};
}

}  // namespace

GradientBands BandedGradient(COLORREF top, COLORREF bottom, int clientHeight)
{
    GradientBands bands;
    if (clientHeight <= 0)
        return bands;
    // A height of 700 gives 3-pixel bands, and rounding the count up makes 234 of them, the last
    // one only partly inside the client area.
    bands.bandHeight = std::clamp(clientHeight / 224, 1, 3);
    const int count = (clientHeight + bands.bandHeight - 1) / bands.bandHeight;
    const std::vector<int> red = ComponentSteps(GetRValue(top), GetRValue(bottom), count);
    const std::vector<int> green = ComponentSteps(GetGValue(top), GetGValue(bottom), count);
    const std::vector<int> blue = ComponentSteps(GetBValue(top), GetBValue(bottom), count);
    int r = GetRValue(top), g = GetGValue(top), b = GetBValue(top);
    bands.colours.reserve(count);
    for (int i = 0; i < count; ++i) {
        r -= red[i];
        g -= green[i];
        b -= blue[i];
        bands.colours.push_back(RGB(r, g, b));
    }
    return bands;
}

RECT BitmapTarget(const RECT& client, int percent)
{
    const int width = (client.right - client.left) * percent / 100;
    const int height = (client.bottom - client.top) * percent / 100;
    return Centred(client, width, height);
}

RECT PlaceBitmap(int stretchMode, const RECT& target, int width, int height)
{
    const int targetWidth = target.right - target.left;
    const int targetHeight = target.bottom - target.top;
    if (stretchMode == 0 || width <= 0 || height <= 0)
        return target;
    if (stretchMode == 2) {
        // A bitmap larger than the target in either direction gives factor 0 and falls through to
        // fitting. For 300 x 200 in 800 x 600 the quotients are 2 and 3, so it becomes 600 x 400.
        const int factor = std::min(targetWidth / width, targetHeight / height);
        if (factor >= 1)
            return Centred(target, width * factor, height * factor);
    }
    // Fitted: the side that limits the scale fills the target.
    if (static_cast<long long>(targetWidth) * height <= static_cast<long long>(targetHeight) * width)
        return Centred(target, targetWidth,
                       static_cast<int>(static_cast<long long>(height) * targetWidth / width));
    // Here the height is the limit: 100 x 100 in 1000 x 500 becomes 500 x 500. The products are
    // 64-bit so that large sizes do not overflow.
    return Centred(target, static_cast<int>(static_cast<long long>(width) * targetHeight / height),
                   targetHeight);
}
