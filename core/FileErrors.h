// The file error codes of the file layer and the texts shown for them and for
// system error codes.
#pragma once

#include "core/String.h"

// The codes returned by BlockFile::Open and turned into texts by FileErrorText.
enum FileError : int {
    FileOk = 0,
    FileUnknownError = 1,
    FileInvalidName = 2,
    FileNotFound = 3,
    FileDirectoryMissing = 4,
    FileLocked = 5,
    FileLoadFailed = 6,
    FileWriteFailed = 7,
    FileTooManyOpen = 8,
    FileInvalidParameter = 9,
    FileAlreadyExists = 10,
    FileTooManyIndexed = 11,
    FileAccessDenied = 12,
    FileReadOnly = 13,
    FileCorrupted = 14,
    FileDeletionFailed = 15,
    FileTooLarge = 16,
    FileAborted = 17,
    FileDirectoryNotCreated = 18,
    FileBadNetworkPath = 19,
    FileDeviceNotReady = 20,
    FileNoSuchDrive = 21,
};

// The text of a file error code; codes outside 0..21 give the text of code 1.
const char* FileErrorText(int code);
String FileErrorTextW(int code);

// The system's message for a system error code in the default language, with
// trailing blanks and line breaks removed; empty for 0. The narrow form
// converts with '?' for characters the ANSI code page cannot hold.
String SystemErrorText(unsigned long code);
String SystemErrorTextW(unsigned long code);
