// The arithmetic of the background window's drawing, kept apart from the
// drawing calls: the bands of the gradient drawn without the system's
// gradient fill, and where the bitmap goes in each stretch mode.
#pragma once

#include "core/Win32.h"

#include <vector>

struct GradientBands {
    int bandHeight = 1;
    std::vector<COLORREF> colours;  // top band first; the last is the bottom colour
};

// Band height is a 224th of the height, 1 to 3 pixels; each band steps from
// the one above by an even share of the difference, the remainders spread so
// that the last band has exactly the bottom colour.
GradientBands BandedGradient(COLORREF top, COLORREF bottom, int clientHeight);

// The client rectangle scaled to `percent` of its width and height around
// its centre.
RECT BitmapTarget(const RECT& client, int percent);

// Where stretch modes 0-2 put a bitmap of the given size inside the target:
// 0 the whole target, 1 fitted keeping its aspect ratio, 2 enlarged by the
// largest whole factor that fits (fitted when not even the natural size fits);
// centred in the target.
RECT PlaceBitmap(int stretchMode, const RECT& target, int width, int height);
