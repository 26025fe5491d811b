/*
 * Sends log text to a temporary file at first and to the install log once the finishing step has
 * switched over. LogText and LogLine both end in Write, which chooses the target by the finished
 * flag and drops the text when the temporary file is not open. SendLinesToInstallLog deletes the
 * temporary file, so CopyTemporaryLogTo has to run before it.
 */
#include "session/TemporaryLog.h"

#include "core/BlockFile.h"
#include "core/FileErrors.h"
#include "core/FileOperations.h"
#include "session/InstallLog.h"
#include "session/InstallLogFile.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kCopyPiece = 64 * 1024;

struct TemporaryLog {
    BlockFile file;
    bool finished = false;
};

TemporaryLog& Log()
{
    static TemporaryLog log;
    return log;
}

// Writing the log never fails the installation: a log that cannot be opened
// or written is skipped.
void AppendToInstallLog(const char* text, int length)
{
    BlockFile installLog;
    if (OpenInstallLogForAppending(installLog))
        installLog.Write(text, length);
}

void Write(const char* text, int length)
{
    TemporaryLog& log = Log();
    if (log.finished)
        AppendToInstallLog(text, length);
    else if (log.file.IsOpen())
        log.file.Write(text, length);
}

}  // namespace

bool OpenTemporaryLog()
{
    // A file still open from an earlier call is deleted here; opening a new one over it would
    // leave the old one on disk.
    DiscardTemporaryLog();
    TemporaryLog& log = Log();
    log.finished = false;
    return log.file.Open(String(), BlockFile::NewTempFile | BlockFile::ShareRead) == FileOk;
}

void DiscardTemporaryLog()
{
    BlockFile& file = Log().file;
    if (!file.IsOpen())
        return;
    // The handle goes first: the file was opened with read sharing only, and Windows refuses to
    // delete it while it is open.
    file.Close();
    DeleteFileW(file.NameW());
}

void LogText(const char* text)
{
    if (text != nullptr)
        Write(text, static_cast<int>(std::strlen(text)));
}

void LogLine(const char* text)
{
    String line(text != nullptr ? text : "");
    line.Append("\r\n", 2);
    Write(line.Data(), line.Length());
}

void CopyTemporaryLogTo(BlockFile& destination)
{
    BlockFile& file = Log().file;
    if (!file.IsOpen() || !file.Seek(0))
        return;
    std::vector<char> buffer(kCopyPiece);
    for (int got; (got = file.ReadSome(buffer.data(), kCopyPiece)) > 0;) {
        if (!destination.Write(buffer.data(), got))
            return;
    }
}

void SendLinesToInstallLog()
{
    DiscardTemporaryLog();
    Log().finished = true;
}
