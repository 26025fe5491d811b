// BlockFile: one open file with the file layer's error codes and texts.
//
// Open returns a FileError code (core/FileErrors.h); reads and writes return
// success and leave the text of their failure in LastErrorText for the
// caller's message. A BlockFile belongs to one thread.
#pragma once

#include <cstdint>

#include "core/String.h"

struct _FILETIME;

class BlockFile {
public:
    // Open flags (one word). Bits 0x3 choose the creation mode.
    static constexpr unsigned OpenOrCreate = 0x0;
    static constexpr unsigned OpenExisting = 0x1;
    static constexpr unsigned CreateNew = 0x2;
    static constexpr unsigned CreateOrTruncate = 0x3;
    static constexpr unsigned CreationMask = 0x3;
    static constexpr unsigned NoRead = 0x8;
    static constexpr unsigned NoWrite = 0x10;
    static constexpr unsigned FatalOnFailure = 0x20;  // OpenRequired only
    static constexpr unsigned RetryOnce = 0x40;       // one more try after 150 ms
    static constexpr unsigned LoadIntoMemory = 0x80;
    static constexpr unsigned ShareRead = 0x100;
    static constexpr unsigned ShareWrite = 0x200;
    static constexpr unsigned Append = 0x400;
    static constexpr unsigned CloseAfterOpen = 0x800;
    static constexpr unsigned NoSharingRetry = 0x1000;
    static constexpr unsigned WideName = 0x2000;
    // Name kinds (bits 0xE0000000).
    static constexpr unsigned NameAsPassed = 0x00000000;
    static constexpr unsigned NewTempFile = 0x20000000;  // name ignored
    static constexpr unsigned NewTempFileNamedAfter = 0x40000000;
    static constexpr unsigned InTempFolder = 0x60000000;
    static constexpr unsigned NewTempFileBeside = 0x80000000;  // in the folder of the name
    static constexpr unsigned TempNameFromPath = 0xA0000000;
    static constexpr unsigned NameKindMask = 0xE0000000;

    BlockFile() = default;
    ~BlockFile();
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    // Closes anything open, then opens; returns a FileError code (0 = success).
    // attributes go to the system as they are (0: normal).
    int Open(const String& name, unsigned flags, unsigned attributes = 0);
    // Open; a failure stores the error text as last error text and, with
    // FatalOnFailure, ends the process with the name and that text.
    int OpenRequired(const String& name, unsigned flags, unsigned attributes = 0);

    // Exactly n bytes; n = 0 succeeds at once.
    bool Read(void* buffer, int n);
    // Up to n bytes; the number read, 0 on failure or at the end.
    int ReadSome(void* buffer, int n);
    // All n bytes, passed to the system in pieces of at most 1 MiB.
    bool Write(const void* buffer, int n);

    bool Seek(std::int64_t offset);
    bool SeekFromCurrent(std::int64_t offset);
    bool SeekToEnd();
    std::int64_t Tell();  // -1 on failure
    std::int64_t Size();  // -1 on failure

    // The whole file; an empty file gives an empty String.
    bool ReadAll(String& dest);
    // n bytes at offset, when offset + n does not pass the end.
    bool ReadRange(String& dest, std::int64_t offset, int n);

    // One line from the current position, without its end (CR, LF or CR LF).
    // False at the end of the file when nothing was left to read.
    bool ReadLine(String& line);            // narrow bytes
    bool ReadLineW(String& line);           // UTF-16LE
    bool ReadLineBigEndianW(String& line);  // UTF-16BE in the file, UTF-16LE in line

    bool Flush();
    // Null pointers leave that time unchanged.
    bool SetFileTimes(const _FILETIME* created, const _FILETIME* accessed, const _FILETIME* written);
    // Idempotent; the names stay readable.
    void Close();

    bool IsOpen() const { return handle_ != nullptr || inMemory_; }
    void* Handle() const { return handle_; }
    // The name as passed (narrow) or produced for a temporary file.
    const String& Name() const { return narrowName_; }
    // The wide name actually opened.
    const String& NameW() const { return wideName_; }
    const String& LastErrorText() const { return lastErrorText_; }
    void SetFlushAfterWrite(bool flush) { flushAfterWrite_ = flush; }

private:
    int OpenHandle(unsigned flags, unsigned attributes);
    bool ResolveName(const String& name, unsigned flags, unsigned& creation);
    int LoadIntoBuffer();
    bool CheckReadable();
    bool Fail(const char* text);
    bool FailWithSystemError();
    bool ReadTextLine(String& line, int unitSize, bool bigEndian);

    void* handle_ = nullptr;
    String narrowName_;
    String wideName_;
    bool canRead_ = false;
    bool canWrite_ = false;
    bool inMemory_ = false;
    String memory_;
    std::int32_t readPosition_ = 0;
    bool flushAfterWrite_ = false;
    String lastErrorText_;
};
