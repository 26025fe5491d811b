// Operations on single files: existence, attributes, size, deletion (now, to
// the recycle bin or at the next restart), copying, moving and unique
// temporary names. Narrow names follow the marker convention (core/Paths.h);
// the W forms take UTF-16 names. Failures return false (or -1) and leave the
// system's last-error code meaningful.
#pragma once

#include <cstdint>

#include "core/String.h"

// Success, a locked file and a denied access all count as existing.
bool FileExists(const String& path);
bool FileExistsW(const String& path);
// Success and a denied access count as existing.
bool DirectoryExists(const String& path);
bool DirectoryExistsW(const String& path);

// INVALID_FILE_ATTRIBUTES (0xFFFFFFFF) when they cannot be read.
unsigned long GetAttributes(const String& path);
unsigned long GetAttributesW(const String& path);
bool SetAttributes(const String& path, unsigned long attributes);
bool SetAttributesW(const String& path, unsigned long attributes);
// False too when the attributes cannot be read.
bool IsReadOnly(const String& path);
bool IsReadOnlyW(const String& path);
// -1 when the file cannot be read.
std::int64_t FileSize(const String& path);
std::int64_t FileSizeW(const String& path);

// DeleteFile flags.
constexpr int DeleteKeepReadOnly = 0x1;  // do not clear the read-only attribute first
constexpr int DeleteAtRestart = 0x2;     // only schedule the deletion for the next restart
constexpr int DeleteAtRestartOnFailure =
    0x10;  // schedule it when deleting now fails (not for a missing file)
constexpr int DeleteToRecycleBin = 0x80;
constexpr int DeleteOnlyEmpty = 0x100;         // a non-empty file stays (ERROR_FILE_EXISTS)
constexpr int DeleteMissingIsSuccess = 0x800;  // no file or no path counts as success

bool DeleteFile(const String& path, int flags = 0);
bool DeleteFileW(const String& path, int flags = 0);

// CopyFile flags.
constexpr int CopyFailIfExists = 0x1;
constexpr int CopyCreateFolder = 0x2;     // create dest's folder first
constexpr int CopyRetry = 0x4;            // up to 10 attempts, 100 ms apart
constexpr int CopyIntoFolder = 0x20;      // dest is a folder: the source's file name is appended
constexpr int CopyOnlyOverEmpty = 0x100;  // a non-empty dest stays: true, last error ERROR_FILE_EXISTS

bool CopyFile(const String& source, const String& dest, int flags = 0);
bool CopyFileW(const String& source, const String& dest, int flags = 0);

// MoveFile flags.
constexpr int MoveDestMustExist = 0x1;
constexpr int MoveDestMustNotExist = 0x2;
constexpr int MoveCreateFolder = 0x4;
constexpr int MoveAtRestart = 0x8;  // success leaves last error ERROR_BUSY (170)
constexpr int MoveRefuseReadOnlyDest = 0x40;
constexpr int MoveIntoFolder = 0x80;  // dest is a folder: the source's file name is appended

bool MoveFile(const String& source, const String& dest, int flags = 0);
bool MoveFileW(const String& source, const String& dest, int flags = 0);

// TempFileName flag: give up (empty name) instead of falling back to the
// temporary folder when dir refuses.
constexpr int TempNoFallback = 0x1;

// A new empty file "MWT....tmp" in dir (empty: the temporary folder), with
// suffix appended to its name when one is given; returns its name.
String TempFileName(const String& dir, const String& suffix, int flags = 0);
String TempFileNameW(const String& dir, const String& suffix, int flags = 0);
