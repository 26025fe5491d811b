#pragma once
// A one-line progress display on a terminal: files and bytes packed so far.
// Silent when the output is not a terminal.
#include <chrono>
#include <cstdint>
#include <cstdio>

class TerminalProgress {
public:
    TerminalProgress(std::FILE* stream, size_t totalFiles, uint64_t totalBytes, bool enabled);
    void update(size_t filesDone, uint64_t bytesDone);
    void finish();

private:
    std::FILE* stream_;
    size_t totalFiles_;
    uint64_t totalBytes_;
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};
