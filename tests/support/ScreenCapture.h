// What a window shows, copied into memory: for the tests that look at
// pixels, and for the pictures saved under the build tree for people to
// look at.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class ScreenCapture {
public:
    // The window's client area through its own device context: a window of
    // this process draws into a surface of its own, so windows above it do
    // not show. (Another process's pages and boxes above it come out black:
    // take the screen for those.)
    static ScreenCapture OfClient(HWND window);
    // An area of the screen, cut to the screen, windows above included.
    static ScreenCapture OfScreen(const RECT& area);

    bool Empty() const { return pixels_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // From the captured area's top-left corner; CLR_INVALID outside it.
    COLORREF At(int x, int y) const;
    int Count(const RECT& area, COLORREF colour) const;
    bool SavePng(const std::wstring& path) const;

private:
    ScreenCapture(HDC source, const RECT& area);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;  // 0x00RRGGBB, rows from the top
};
