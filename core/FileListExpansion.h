// The expansion of a multi-line list of files (folders, wildcards, ';'
// separated items, " /s" for sub-folders) into a list of files.
#pragma once

#include <cstdint>

#include "core/Array.h"
#include "core/FileSearch.h"
#include "core/String.h"

// ExpandFileSpecification flags.
constexpr int ExpandLongNames = 0x4;        // results in their long form
constexpr int ExpandShortNames = 0x8;       // results in their short (8.3) form
constexpr int ExpandSortDescending = 0x20;  // with a sort flag: the descending order
constexpr int ExpandSortByPath = 0x40;
constexpr int ExpandSortByName = 0x80;      // by file name, then by path
constexpr int ExpandNoLineNumbers = 0x100;  // messages without "on line n"
constexpr int ExpandAllowDuplicates = 0x200;
constexpr int ExpandRequireFiles = 0x400;   // an empty list is reported
constexpr int ExpandQuietNoMatch = 0x8000;  // items that match nothing are not reported
constexpr int ExpandComments = 0x40000;     // lines starting with ';' are comments

// Told about the progress; either answer false to abort the expansion.
class ExpansionProgress {
public:
    virtual bool LineStarted(int lineNumber, int lineCount) = 0;
    virtual bool FileFound(const String& path, const FileInfo& info) = 0;

protected:
    ~ExpansionProgress() = default;
};

// All texts are UTF-16. Found paths are appended to results and their sizes
// added to totalSize; every problem appends one line to messages. Returns
// the number of files added, or -1 after an abort (ERROR_REQUEST_ABORTED).
int ExpandFileSpecification(const String& text, const String& defaultFolder, int flags,
                            Array<String>& results, String& messages, std::int64_t& totalSize,
                            ExpansionProgress* progress = nullptr);
