/*
 * Redraws one terminal line in place, at most about ten times a second. update() notes that it has
 * drawn, and finish() then ends the line once.
 */
#include "builder/TerminalProgress.h"

#include <unistd.h>

TerminalProgress::TerminalProgress(std::FILE* stream, size_t totalFiles, uint64_t totalBytes, bool enabled)
    : stream_(stream), totalFiles_(totalFiles), totalBytes_(totalBytes),
      enabled_(enabled && isatty(fileno(stream)))
{
}

void TerminalProgress::update(size_t filesDone, uint64_t bytesDone)
{
    if (!enabled_)
        return;
    auto now = std::chrono::steady_clock::now();
    // The call for the last file skips this limit, so the line ends on full counts.
    if (filesDone != totalFiles_ && now - lastDraw_ < std::chrono::milliseconds(100))
        return;
    lastDraw_ = now;
    const double mib = 1024.0 * 1024.0;
    // With no bytes to pack, this avoids a division by zero.
    unsigned percent = totalBytes_ == 0 ? 100 : static_cast<unsigned>(bytesDone * 100 / totalBytes_);
    std::fprintf(stream_, "\r  packing %zu/%zu files, %.1f/%.1f MiB (%u%%)", filesDone, totalFiles_,
                 bytesDone / mib, totalBytes_ / mib, percent);
    std::fflush(stream_);
    shown_ = true;
}

void TerminalProgress::finish()
{
    if (shown_)
        std::fputc('\n', stream_);
    shown_ = false;
}
