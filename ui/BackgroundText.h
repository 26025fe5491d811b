// The title and the footer of the background window: the first installed
// face of a comma-separated list, shrunk a point at a time (not below 6
// points) until it fits the width, placed by a position code, each line
// aligned by itself, with an optional black shadow.
#pragma once

#include "core/String.h"
#include "core/Win32.h"

struct BackgroundText {
    String text;      // wide; lines separated by CR LF or LF
    String faceList;  // wide
    double points = 0;
    COLORREF colour = 0;
    int position = 0;  // 0 none, 1-3 top left/centre/right, 4-6 bottom, 7+ top left
    int shadowOffset = 0;
};

// The first face of the list that is an installed font family ("Arial" when
// none is); answers are remembered for the process.
String ChooseFace(const String& faceList);

void DrawBackgroundText(HDC dc, const RECT& client, const BackgroundText& text);
