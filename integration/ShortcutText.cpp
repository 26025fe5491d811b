#include "integration/ShortcutText.h"

#include "engine/InstallLog.h"
#include "engine/InstallSettings.h"
#include "ui/StatusLine.h"

namespace {

constexpr std::uint64_t kDetailedLog = 1ull << 20;
constexpr std::uint64_t kNoPathsOnStatusLine = 1ull << 49;

}  // namespace

String AnsiText(const String& wide)
{
    String narrow;
    String::WideToMulti(wide.DataW(), wide.LengthW(), narrow, -1, "?");
    return narrow;
}

bool DetailedLog()
{
    return (Installation().script.productFlags & kDetailedLog) != 0;
}

void LogShortcut(const char* format, const String& name, const String& pathW)
{
    if (!DetailedLog())
        return;
    String line;
    line.Format(format, name.Data(), AnsiText(pathW).Data());
    LogText(line.Data());
}

void ShowShortcutPath(const String& pathW)
{
    if (!(Installation().script.productFlags & kNoPathsOnStatusLine))
        SetStatusText(pathW);
}
