#include "integration/BatchRunner.h"

#include "core/BlockFile.h"
#include "core/FileErrors.h"
#include "core/FileOperations.h"
#include "core/Paths.h"
#include "core/Process.h"
#include "core/SystemFolders.h"
#include "core/Win32.h"
#include "format/ProductFlags.h"
#include "integration/BatchFileText.h"
#include "integration/CommandInterpreter.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "session/Variables.h"

namespace {

// The interpreter's exit code when the command it was given names nothing
// it can run: the batch file did not run.
constexpr unsigned kInterpreterFoundNoCommand = 9009;

// The message goes to the log, and to an error box unless nobody is there
// to read it.
void ReportFailure(const wchar_t* format, const String& path, unsigned long error)
{
    String message;
    message.FormatW(format, path.DataW(), SystemErrorTextW(error).DataW());
    const InstallSettings& settings = Installation();
    if (!settings.automaticMode ||
        (settings.script.productFlags & format::product_flag::ErrorBoxesInAutomaticMode))
        MessageBoxW(nullptr, message.DataW(), L"Error", MB_OK | MB_ICONERROR);
    LogText(AnsiOfWide(message).Data());
}

// The installation folder once it exists, else the temporary folder.
String BatchFolder()
{
    String folder = VariableValue(L"InstallDir");
    if (folder.IsEmpty() || !DirectoryExistsW(folder))
        folder = TempFolderW();
    return folder;
}

bool WriteBatchFile(const String& path, const String& bytes)
{
    BlockFile file;
    if (file.Open(path, BlockFile::WideName | BlockFile::CreateOrTruncate | BlockFile::NoRead) != FileOk)
        return false;
    if (file.Write(bytes.Data(), bytes.Length()))
        return true;
    const DWORD error = GetLastError();
    file.Close();
    DeleteFileW(path);
    SetLastError(error);
    return false;
}

// Creates the empty capture file; on failure logs why and returns false.
bool CreateCaptureFile(const String& path)
{
    BlockFile file;
    const int code = file.Open(path, BlockFile::WideName | BlockFile::CreateOrTruncate | BlockFile::NoRead);
    if (code == FileOk)
        return true;
    String line("Failed to create batch output capture file.  ");
    line.Append(FileErrorText(code));
    line.Append("\r\n", 2);
    LogText(line.Data());
    return false;
}

void LogCapturedOutput(const String& path)
{
    BlockFile file;
    String output;
    if (file.Open(path, BlockFile::WideName | BlockFile::OpenExisting | BlockFile::NoWrite) != FileOk ||
        !file.ReadAll(output))
        return;
    output.TrimRight();
    if (output.IsEmpty())
        return;
    output.Append("\r\n\r\n", 4);
    LogText(output.Data());
}

}  // namespace

bool RunBatch(const String& text, bool hidden, const char* caption)
{
    if (text.IsEmpty())
        return true;
    if (caption) {
        String line;
        line.AppendAll("\r\nRunning ", caption, "...\r\n", nullptr);
        LogText(line.Data());
    }

    const String interpreter = CommandInterpreterPath();
    if (!FileExistsW(interpreter)) {
        String line;
        line.AppendAll("The CLI ", AnsiOfWide(interpreter).Data(), " does not exist!\r\n", nullptr);
        LogText(line.Data());
        return false;
    }

    const bool nobodyToAnswer = hidden || Installation().automaticMode;
    const String folder = BatchFolder();
    const String batchPath = CombineW(folder, String(kBatchFileName));
    if (!WriteBatchFile(batchPath, BatchFileBytes(text, nobodyToAnswer))) {
        ReportFailure(L"Unable to create batch file \"%s\".\r\n\r\n%s", batchPath, GetLastError());
        return false;
    }

    // Each path is quoted and the whole command quoted once more, so that the
    // interpreter runs exactly that file whatever characters the folder's
    // names hold ("R&D", "50%"), even where the short name keeps them.
    const String capturePath = CombineW(folder, String(kBatchCaptureFileName));
    const bool captured = caption && CreateCaptureFile(capturePath);
    String commandLine;
    if (captured)
        commandLine.FormatW(L"\"%s\" /c \"\"%s\" > \"%s\"\"", interpreter.DataW(),
                            ShortPathNameW(batchPath).DataW(), ShortPathNameW(capturePath).DataW());
    else
        commandLine.FormatW(L"\"%s\" /c \"\"%s\"\"", interpreter.DataW(), ShortPathNameW(batchPath).DataW());
    const unsigned flags = RunWait | RunDispatchMessages | (hidden ? RunHidden : 0);
    const unsigned result = RunProcess(commandLine, flags, folder);
    const bool ran = result != RunNotStarted && result != kInterpreterFoundNoCommand;
    if (!ran)
        ReportFailure(L"Unable to launch batch file \"%s\".\r\n\r\n%s", batchPath,
                      result == RunNotStarted ? GetLastError() : ERROR_FILE_NOT_FOUND);
    else if (captured)
        LogCapturedOutput(capturePath);

    if (captured)
        DeleteFileW(capturePath);
    DeleteFileW(batchPath);
    return ran;
}
