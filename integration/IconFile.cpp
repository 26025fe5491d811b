/*
 * Writes a block of bytes to a file in one go and turns a failed open or write into a message for
 * the caller.
 */
#include "integration/IconFile.h"

#include "core/BlockFile.h"
#include "core/FileErrors.h"
#include "core/Win32.h"

bool WriteIconFile(const String& path, const format::Bytes& bytes, String& errorText)
{
    BlockFile file;
    const int code = file.Open(path, BlockFile::WideName | BlockFile::CreateOrTruncate);
    if (code != FileOk) {
        errorText.Assign(FileErrorText(code));
        return false;
    }
    if (!file.Write(bytes.data(), static_cast<int>(bytes.size()))) {
        // Read straight after the failed write, before another system call can change it.
        errorText = SystemErrorText(GetLastError());
        return false;
    }
    file.Close();
    return true;
}
