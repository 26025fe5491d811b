// The bitmaps of the engine's resources that pages and message boxes show:
// 2 the side image, 3 the banner, 4 Next/OK/Yes, 5 Cancel/No, 6 Browse,
// 7 Retry. Each is loaded once and kept until the process ends.
#pragma once

#include "core/Win32.h"

constexpr int kSideImage = 2;
constexpr int kBannerImage = 3;
constexpr int kNextImage = 4;
constexpr int kCancelImage = 5;
constexpr int kBrowseImage = 6;
constexpr int kRetryImage = 7;

// Null when the resource is missing.
HBITMAP PageImage(int id);

// Paints the image stretched over the rectangle; nothing when it is missing.
void PaintStretched(HDC dc, const RECT& area, int id);

// Gives the button the image scaled to 10 x 10 dialog units of its dialog,
// drawn over the button face (its caption is the caller's).
void GiveButtonImage(HWND button, int id);
