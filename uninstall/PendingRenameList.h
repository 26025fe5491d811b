// The system's list of file operations for its next start: the multi-string
// value "PendingFileRenameOperations" of the Session Manager key, pairs of
// source and target (an empty target deletes the source). Entries are UTF-16
// and may be empty, so the value is read entry by entry rather than as an
// ordinary multi-string that ends at its first empty entry.
#pragma once

#include "core/Array.h"
#include "core/String.h"
#include "core/Win32.h"

class PendingRenameList {
public:
    PendingRenameList() = default;
    PendingRenameList(const PendingRenameList&) = delete;
    PendingRenameList& operator=(const PendingRenameList&) = delete;
    ~PendingRenameList();

    // Opens the key for reading and writing and reads the value; false when
    // the key cannot be opened. A missing value gives an empty list.
    bool Open();
    // Writes the entries back, each ending in a zero, the list in one more.
    bool Write();

    Array<String>& Entries() { return entries_; }

private:
    HKEY key_ = nullptr;
    Array<String> entries_;
};
