#include "uninstall/SelfRemoval.h"

#include "core/BlockFile.h"
#include "core/FileErrors.h"
#include "core/Paths.h"
#include "core/Process.h"
#include "core/ProgramPath.h"
#include "core/SystemFolders.h"
#include "core/Win32.h"
#include "integration/BatchFileText.h"
#include "integration/CommandInterpreter.h"

#include <shellapi.h>

namespace {

constexpr int kMaxSubdirLevels = 50;
constexpr int kBatchNames = 100;

// A path outside ASCII is written by its short (8.3) name when that one is
// ASCII: the batch then holds no character that depends on the console's
// code page, which cannot always be switched to UTF-8. Other paths stand
// as they are.
String BatchPath(const String& path)
{
    if (path.IsAscii())
        return BatchQuotedText(path);
    const String shortPath = ShortPathNameW(path);
    return BatchQuotedText(shortPath.IsAscii() ? shortPath : path);
}

void AppendRemoveFolder(String& text, const String& folder)
{
    text.AppendFormatW(L"rd \"%s\"\r\n", BatchPath(folder).DataW());
}

// "delunins.bat", or while another uninstaller's batch of that name exists
// (two uninstallations at once), "delunins2.bat" and so on: a running batch
// is never overwritten. Empty when none could be written.
String WriteBatchFile(const String& installDir, const String& uninstallSubdir)
{
    const String folder = TempFolderW();
    for (int i = 1; i <= kBatchNames; ++i) {
        String name(kSelfRemovalBatchName);
        if (i > 1)
            name.FormatW(L"delunins%d.bat", i);
        const String path = CombineW(folder, name);
        BlockFile file;
        const int opened = file.Open(path, BlockFile::WideName | BlockFile::CreateNew | BlockFile::NoRead);
        if (opened == FileAlreadyExists)
            continue;
        const String text = SelfRemovalBatchText(ProgramPath(), installDir, uninstallSubdir, path);
        const String bytes = EncodeBatchFile(text, ConsoleTakesUtf8());
        if (opened != FileOk || !file.Write(bytes.Data(), bytes.Length()))
            return String();
        return path;
    }
    return String();
}

}  // namespace

String SelfRemovalBatchText(const String& uninstallerPath, const String& installDir,
                            const String& uninstallSubdir, const String& batchPath)
{
    const String uninstaller = BatchPath(uninstallerPath);
    String text;
    text.FormatW(L":Repeat\r\ndel \"%s\"\r\nif exist \"%s\" goto Repeat\r\n", uninstaller.DataW(),
                 uninstaller.DataW());
    text.AppendW(L"CHOICE /T 3 /D Y\r\n");

    String level = uninstallSubdir;
    StripTrailingSeparatorW(level);
    for (int i = 0; i < kMaxSubdirLevels && !level.IsEmpty(); ++i) {
        AppendRemoveFolder(text, CombineW(installDir, level));
        const int separator = level.FindLastCharW(L'\\');
        if (separator < 0)
            break;
        level.SetLengthW(separator);
        StripTrailingSeparatorW(level);
    }
    AppendRemoveFolder(text, installDir);
    text.AppendFormatW(L"del \"%s\"\r\n", BatchPath(batchPath).DataW());
    return text;
}

String StartSelfRemoval(const String& installDir, const String& uninstallSubdir)
{
    const String batchPath = WriteBatchFile(installDir, uninstallSubdir);
    if (batchPath.IsEmpty())
        return batchPath;

    // Quoted twice like every batch the engine runs; started in the temporary
    // folder, as a working folder inside the product would keep it from
    // being removed.
    String command;
    command.FormatW(L"\"%s\" /c \"\"%s\"\"", CommandInterpreterPath().DataW(),
                    ShortPathNameW(batchPath).DataW());
    if (RunProcess(command, RunNewConsole | RunHidden, TempFolderW()) == RunNotStarted)
        ShellExecuteW(nullptr, L"open", batchPath.DataW(), nullptr, nullptr, SW_HIDE);
    return batchPath;
}
