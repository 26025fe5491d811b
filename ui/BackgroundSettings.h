// The look of the background window behind the wizard: one object for the
// process. The installer fills it from the setup script, the uninstaller from
// the Uninstall key; the defaults are those of a window nobody configured.
#pragma once

#include "core/String.h"
#include "core/Win32.h"
#include "ui/DibBitmap.h"

struct BackgroundSettings {
    HICON largeIcon = nullptr;
    HICON smallIcon = nullptr;
    COLORREF titleColor = RGB(247, 254, 255);
    COLORREF topColor = static_cast<COLORREF>(-1);
    COLORREF bottomColor = static_cast<COLORREF>(-1);
    bool singleColour = false;
    DibBitmap bitmap;
    int transparencyIndex = -1;
    int bitmapSizePercent = 0;
    int stretchMode = 2;
    int titleShadow = 1;
    int titlePosition = 0;
    bool maximised = true;
    String titleFont = String(L"Cambria Bold Italic, Times New Roman Bold Italic");  // wide face list
    String taskbarText;                                                              // wide
    String fixedTitle;                                                               // wide
    String localisedTitle;                                                           // wide
    double titleSize = 1.0;
    int footerPosition = 0;
    String footerText;  // wide
    COLORREF footerColour = RGB(236, 252, 254);
    double footerSize = 1.0;
    String footerFont = String(L"Calibri Bold Italic, Verdana Bold Italic, Arial Bold Italic");  // wide

    // The fixed title when there is one, else the localised title.
    const String& DisplayedTitle() const { return fixedTitle.IsEmpty() ? localisedTitle : fixedTitle; }
};

BackgroundSettings& Background();
