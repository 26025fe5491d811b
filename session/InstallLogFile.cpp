/*
 * Derives the path of Install.LOG from the current installation directory and opens the file there
 * for further lines; the path is worked out anew on each call.
 */
#include "session/InstallLogFile.h"

#include "core/BlockFile.h"
#include "core/FileErrors.h"
#include "core/Paths.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"

String InstallLogPathW()
{
    const String& installDir = Sequence().installDir;
    if (installDir.IsEmpty())
        return String();
    const std::string& subdir = Installation().script.uninstallSubdir;
    const String uninstallDir =
        CombineW(installDir, WidePath(String(subdir.data(), static_cast<int>(subdir.size()))));
    // With "C:\App" as directory and "Uninst" as subfolder this gives "C:\App\Uninst\Install.LOG".
    return CombineW(uninstallDir, String(L"Install.LOG"));
}

bool OpenInstallLogForAppending(BlockFile& log)
{
    const unsigned flags = BlockFile::OpenOrCreate | BlockFile::Append | BlockFile::NoRead |
                           BlockFile::ShareRead | BlockFile::WideName;
    return log.Open(InstallLogPathW(), flags) == FileOk;
}
