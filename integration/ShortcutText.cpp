/*
 * Lets product flags decide what the shortcut steps show: log lines need the detailed-log bit,
 * paths need the quiet bit clear.
 */
#include "integration/ShortcutText.h"

#include "format/ProductFlags.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "ui/StatusLine.h"

namespace {

}  // namespace

bool DetailedLog()
{
    return (Installation().script.productFlags & format::product_flag::DetailedLog) != 0;
}

void LogShortcut(const char* format, const String& name, const String& pathW)
{
    if (!DetailedLog())
        return;
    String line;
    // The format must take two narrow strings, the name first and the path second.
    line.Format(format, name.Data(), AnsiOfWide(pathW).Data());
    LogText(line.Data());
}

void ShowShortcutPath(const String& pathW)
{
    if (!(Installation().script.productFlags & format::product_flag::NoPathsOnStatusLine))
        SetDetail(pathW);
}
