/*
 * Prepares the look of the uninstaller's windows from the recorded product and the files in its
 * uninstall folder. Icons go into the shared startup settings first, then recorded values are
 * copied over the shared background settings, and finally the window is created and its
 * destruction registered as an exit step. Values that are missing from the record or cannot be
 * loaded leave the existing settings as they were.
 */
#include "uninstall/UninstallerBackground.h"

#include "core/BlockFile.h"
#include "core/FileErrors.h"
#include "core/Paths.h"
#include "format/ProductFlags.h"
#include "session/ExitRoutine.h"
#include "session/StartupSettings.h"
#include "ui/BackgroundSettings.h"
#include "ui/BackgroundWindow.h"

namespace {

HICON LoadIconFile(const String& path, int widthMetric, int heightMetric)
{
    // Gives null when the file is absent or unreadable. The sizes come from the system metrics, so
    // the large and small icons are loaded separately from the same file.
    return static_cast<HICON>(LoadImageW(nullptr, path.DataW(), IMAGE_ICON, GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), LR_LOADFROMFILE));
}

void TakeOwnIcons(const String& uninstallDir, StartupSettings& startup)
{
    const String icon = CombineW(uninstallDir, String(L"uninstall.ico"));
    // Each size is replaced on its own; a failed load keeps the icon already in the startup
    // settings.
    if (HICON large = LoadIconFile(icon, SM_CXICON, SM_CYICON))
        startup.largeIcon = large;
    if (HICON small = LoadIconFile(icon, SM_CXSMICON, SM_CYSMICON))
        startup.smallIcon = small;
}

void LoadSavedBitmap(const String& uninstallDir, DibBitmap& bitmap)
{
    BlockFile file;
    String bytes;
    // The bitmap is touched only after both the open and the full read succeed, so a missing file
    // leaves it unchanged.
    if (file.Open(CombineW(uninstallDir, String(L"Installer Background.BMP")),
                  BlockFile::WideName | BlockFile::OpenExisting | BlockFile::NoWrite |
                      BlockFile::ShareRead) == FileOk &&
        file.ReadAll(bytes))
        bitmap.Load(reinterpret_cast<const std::uint8_t*>(bytes.Data()),
                    static_cast<std::size_t>(bytes.Length()));
}

void TakeRecordedLook(const RecordedProduct& product, const String& uninstallDir, BackgroundSettings& look)
{
    const RecordedBackground& recorded = product.background;
    look.maximised = (product.productFlags & format::product_flag::FullScreenBackground) != 0;
    look.fixedTitle = recorded.displayTitle;
    look.titleSize = recorded.titleSize;
    look.titleColor = recorded.titleColor;
    look.titleShadow = static_cast<int>(recorded.titleShadow);
    look.topColor = recorded.topColor;
    look.bottomColor = recorded.bottomColor;
    look.singleColour = recorded.monoColor;
    look.titlePosition = static_cast<int>(recorded.titlePosition);
    // An empty font name keeps the font already set; the footer font below follows the same rule.
    if (!recorded.titleFont.IsEmpty())
        look.titleFont = recorded.titleFont;
    look.taskbarText = recorded.taskbarText;
    look.footerText = recorded.copyrightText;
    if (!recorded.copyrightFont.IsEmpty())
        look.footerFont = recorded.copyrightFont;
    look.footerSize = recorded.copyrightSize;
    // The value -1 marks a colour that was not recorded; converted to a COLORREF it would become
    // 0xFFFFFFFF, so the existing colour is kept instead.
    if (recorded.copyrightColor != -1)
        look.footerColour = static_cast<COLORREF>(recorded.copyrightColor);
    look.footerPosition = static_cast<int>(recorded.copyrightPos);
    // Transparency, stretching and size apply to the bitmap alone and are taken only when one was
    // saved.
    if (product.productFlags & format::product_flag::SaveBackgroundBitmap) {
        LoadSavedBitmap(uninstallDir, look.bitmap);
        look.transparencyIndex = recorded.bitmapTpi;
        // Only the low byte is the mode: a recorded 0x0102 gives 2.
        look.stretchMode = static_cast<int>(recorded.stretchMode & 0xFF);
        look.bitmapSizePercent = static_cast<int>(recorded.bitmapSize);
    }
}

}  // namespace

void ShowUninstallerBackground(const RecordedProduct& product, const String& uninstallDir)
{
    StartupSettings& startup = Startup();
    // Comes before the flag test because a run without a background window still uses these icons
    // elsewhere.
    TakeOwnIcons(uninstallDir, startup);
    if (product.productFlags & format::product_flag::NoBackgroundWindow)
        return;
    BackgroundSettings& look = Background();
    look.largeIcon = startup.largeIcon;
    look.smallIcon = startup.smallIcon;
    TakeRecordedLook(product, uninstallDir, look);
    // The look is not passed as an argument, so the shared settings must be complete by this
    // point.
    CreateBackgroundWindow(startup.instance, nullptr, startup.minimisedBackground);
    SetExitStep(ExitStep::DestroyBackgroundWindow, DestroyBackgroundWindow);
}
