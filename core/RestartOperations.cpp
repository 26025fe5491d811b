/*
 * Queues deletions and moves for the next system start; a null target makes MoveFileExW delete the
 * file instead of moving it.
 */
#include "core/RestartOperations.h"

#include "core/Win32.h"

bool ScheduleDeletionAtRestart(const String& path)
{
    return MoveFileExW(path.DataW(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

bool ScheduleMoveAtRestart(const String& source, const String& dest)
{
    if (!MoveFileExW(source.DataW(), dest.DataW(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_DELAY_UNTIL_REBOOT))
        return false;
    SetLastError(ERROR_BUSY);
    return true;
}
