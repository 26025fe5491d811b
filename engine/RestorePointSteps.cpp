/*
 * Opens and closes the System Restore point around an installation. The RestorePoint bit in
 * productFlags2 links the two halves: opening does nothing without it and clears it on failure, so
 * closing acts only on a point that was really opened. A failure on either side is logged and the
 * installation continues.
 */
#include "engine/RestorePointSteps.h"

#include "format/ProductFlags.h"
#include "integration/RestorePoint.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "ui/StatusLine.h"

namespace {

constexpr int kCreatingRestorePoint = 97;

// Gives, for example, "Sample 2.1", or just "Sample" without a trailing space when the script has
// no display version.
String Description()
{
    const format::Script& script = Installation().script;
    String description = WideOfMarked(script.productName);
    if (!script.displayVersion.empty()) {
        description.AppendCharW(L' ');
        description.Append(WideOfMarked(script.displayVersion));
    }
    return description;
}

}  // namespace

void OpenInstallationRestorePoint()
{
    InstallSettings& settings = Installation();
    if (!(settings.productFlags2 & format::product_flag2::RestorePoint))
        return;
    SetStatus(kCreatingRestorePoint);
    // Has no line break, because the outcome logged below completes the same line.
    LogText("Creating restore point...");
    String failure;
    if (OpenRestorePoint(Description(), failure)) {
        LogText("OK\r\n");
    } else {
        String line;
        line.AppendAll("FAILED\r\n", failure.Data(), "\r\n\r\n", nullptr);
        LogText(line.Data());
        settings.productFlags2 &= ~format::product_flag2::RestorePoint;
    }
    SetDetail(String());
}

void CloseInstallationRestorePoint()
{
    // The bit is tested first, so CloseRestorePoint is not called when there is nothing to close.
    if ((Installation().productFlags2 & format::product_flag2::RestorePoint) && !CloseRestorePoint())
        LogText("Failed to commit restore point.\r\n");
}
