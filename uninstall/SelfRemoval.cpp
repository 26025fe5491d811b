/*
 * Gets the uninstaller's own executable and folders deleted after it exits, through a generated
 * batch file. StartSelfRemoval builds the text, writes it to the temporary folder and launches it.
 * The batch keeps retrying until the executable is gone, so the program has to exit soon after the
 * start.
 */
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

void AppendRemoveFolder(String& text, const String& folder)
{
    text.AppendFormatW(L"rd \"%s\"\r\n", BatchQuotedText(folder).DataW());
}

bool WriteBatchFile(const String& path, const String& bytes)
{
    BlockFile file;
    return file.Open(path, BlockFile::WideName | BlockFile::CreateOrTruncate | BlockFile::NoRead) == FileOk &&
           file.Write(bytes.Data(), bytes.Length());
}

}  // namespace

String SelfRemovalBatchText(const String& uninstallerPath, const String& installDir,
                            const String& uninstallSubdir, const String& batchPath)
{
    const String uninstaller = BatchQuotedText(uninstallerPath);
    String text;
    // Deleting a running executable fails, so the loop repeats until the process has ended.
    text.FormatW(L":Repeat\r\ndel \"%s\"\r\nif exist \"%s\" goto Repeat\r\n", uninstaller.DataW(),
                 uninstaller.DataW());
    // CHOICE answers Y by itself after three seconds, which makes it a pause before the folders
    // are removed.
    text.AppendW(L"CHOICE /T 3 /D Y\r\n");

    String level = uninstallSubdir;
    StripTrailingSeparatorW(level);
    // The innermost folder goes first, as rd needs empty folders: "A\B" gives installDir\A\B, then
    // installDir\A; installDir itself follows after the loop.
    for (int i = 0; i < kMaxSubdirLevels && !level.IsEmpty(); ++i) {
        AppendRemoveFolder(text, CombineW(installDir, level));
        const int separator = level.FindLastCharW(L'\\');
        if (separator < 0)
            break;
        level.SetLengthW(separator);
        StripTrailingSeparatorW(level);
    }
    AppendRemoveFolder(text, installDir);
    // This line must stay last, as the interpreter reads the batch file while running it.
    text.AppendFormatW(L"del \"%s\"\r\n", BatchQuotedText(batchPath).DataW());
    return text;
}

void StartSelfRemoval(const String& installDir, const String& uninstallSubdir)
{
    const String batchPath = CombineW(TempFolderW(), String(kSelfRemovalBatchName));
    const String text = SelfRemovalBatchText(ProgramPath(), installDir, uninstallSubdir, batchPath);
    if (!WriteBatchFile(batchPath, EncodeBatchFile(text, ConsoleTakesUtf8())))
        return;

    // Quoted twice like every batch the engine runs; started in the temporary
    // folder, as a working folder inside the product would keep it from
    // being removed.
    String command;
    command.FormatW(L"\"%s\" /c \"\"%s\"\"", CommandInterpreterPath().DataW(),
                    ShortPathNameW(batchPath).DataW());
    // If the interpreter cannot be started directly, the shell is asked to open the batch file
    // instead.
    if (RunProcess(command, RunNewConsole | RunHidden, TempFolderW()) == RunNotStarted)
        ShellExecuteW(nullptr, L"open", batchPath.DataW(), nullptr, nullptr, SW_HIDE);
}
