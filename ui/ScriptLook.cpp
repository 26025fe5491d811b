/*
 * Copies the background settings out of the script in two steps that write different fields, so
 * neither call overwrites what the other has set. Texts are converted to wide strings on the way.
 */
#include "ui/ScriptLook.h"

#include "format/ProductFlags.h"
#include "session/ScriptText.h"

void TakeEarlyLook(const format::Script& script, BackgroundSettings& look)
{
    look.maximised = (script.productFlags & format::product_flag::FullScreenBackground) != 0;
    look.taskbarText = WideOfMarked(script.taskbarText);
    look.fixedTitle = Wide(script.displayTitle);
    look.titleSize = script.titleSize;
}

void TakeLook(const format::Script& script, BackgroundSettings& look)
{
    look.titleColor = script.titleColor;
    look.titleShadow = script.titleShadow;
    look.titlePosition = script.titlePosition;
    look.titleFont = WideOfMarked(script.titleFont);
    look.topColor = script.topColor;
    look.bottomColor = script.bottomColor;
    look.singleColour = script.bottomColor == script.topColor;
    // Without bitmap data nothing is loaded, and look.bitmap stays as it was.
    if (!script.backgroundBitmap.empty())
        look.bitmap.Load(script.backgroundBitmap.data(), script.backgroundBitmap.size());
    look.transparencyIndex = static_cast<int>(script.bitmapTpi);
    look.bitmapSizePercent = script.bitmapSize;
    look.stretchMode = script.stretchMode;
    look.footerPosition = script.copyrightPos;
    // With position 0 the other footer fields keep their former values, so footerPosition has to
    // be checked before they are used.
    if (script.copyrightPos != 0) {
        look.footerColour = script.copyrightColor;
        look.footerSize = script.copyrightSize;
        look.footerText = Wide(script.copyrightText);
        look.footerFont = WideOfMarked(script.copyrightFont);
    }
}
