/*
 * Takes the background window through its stages: the first call fills the shared Background()
 * settings and creates the window, and the two later ones change those settings and repaint.
 */
#include "engine/InstallerBackground.h"

#include "format/ProductFlags.h"
#include "session/ExitRoutine.h"
#include "session/StringTable.h"
#include "ui/BackgroundSettings.h"
#include "ui/BackgroundWindow.h"
#include "ui/ScriptLook.h"

namespace {

constexpr int kLocalisedTitle = 0;

}  // namespace

void ShowInstallerBackground(const StartupSettings& startup, const InstallSettings& settings)
{
    if (settings.script.productFlags & format::product_flag::NoBackgroundWindow)
        return;
    BackgroundSettings& look = Background();
    look.largeIcon = startup.largeIcon;
    look.smallIcon = startup.smallIcon;
    // The early look is in place before the window is created, so it can be used from the start.
    TakeEarlyLook(settings.script, look);
    CreateBackgroundWindow(startup.instance, nullptr, startup.minimisedBackground);
    SetExitStep(ExitStep::DestroyBackgroundWindow, DestroyBackgroundWindow);
}

void CompleteInstallerBackground(const InstallSettings& settings)
{
    // A product without a background window has nothing to complete.
    if (!BackgroundWindow())
        return;
    TakeLook(settings.script, Background());
    RepaintBackground();
}

void ShowLocalisedBackgroundTitle()
{
    Background().localisedTitle = Text(kLocalisedTitle);
    RepaintBackground();
}
