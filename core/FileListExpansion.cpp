/*
 * Turns a text of file specifications into a list of paths. ExpandFileSpecification splits the
 * text and hands its lines to an Expansion, which cuts each line into items, completes relative
 * ones with a folder and searches the disk through FindFilesW. The nested collectors are the
 * callbacks of that search: FileCollector reports files back to AddFound, FolderCollector gathers
 * the folders to descend into. Sorting and name conversion need the whole list and so wait for
 * Finish, after the last line. An abort by the progress object travels back as false through these
 * levels.
 */
#include "core/FileListExpansion.h"

#include "core/FileOperations.h"
#include "core/List.h"
#include "core/Paths.h"
#include "core/Win32.h"

namespace {

// 64 expected entries give the table its 81 buckets.
constexpr int kExpectedPaths = 64;

int ComparePaths(const String& a, const String& b)
{
    int order = a.CompareNoCaseW(b);
    return order != 0 ? order : a.CompareW(b);
}

int ComparePathsDescending(const String& a, const String& b)
{
    return ComparePaths(b, a);
}

// The names decide first, so "C:\b\a.txt" precedes "C:\a\b.txt"; the full paths order files of
// equal name.
int CompareNames(const String& a, const String& b)
{
    int order = ComparePaths(FileNamePartW(a), FileNamePartW(b));
    return order != 0 ? order : ComparePaths(a, b);
}

int CompareNamesDescending(const String& a, const String& b)
{
    return CompareNames(b, a);
}

bool HasWildcard(const String& item)
{
    return item.FindAnyOfW(L"*?") >= 0;
}

class Expansion {
public:
    Expansion(int flags, int lineCount, Array<String>& results, String& messages, std::int64_t& totalSize,
              ExpansionProgress* progress)
        : flags_(flags), lineCount_(lineCount), results_(results), messages_(messages), totalSize_(totalSize),
          progress_(progress), seen_(kExpectedPaths)
    {
    }

    // False after an abort.
    bool ExpandLine(String line, int lineNumber, const String& defaultFolder)
    {
        if (progress_ != nullptr && !progress_->LineStarted(lineNumber, lineCount_))
            return false;
        line.TrimW();
        if (line.IsEmpty() || ((flags_ & ExpandComments) && line.AtW(0) == L';'))
            return true;
        // Taken off before the split, so it holds for the whole line: "C:\a\*.txt; C:\b\*.txt /s"
        // searches below both folders.
        bool subFolders = line.StripSuffixNoCaseW(L" /s");
        if (subFolders)
            line.TrimW();
        Array<String> items;
        line.SplitW(items, L";", SplitTrim | SplitQuoted | SplitUnquote);
        String lineFolder;
        for (int i = 0; i < items.Count(); ++i) {
            const String& item = items.At(i);
            if (IsAbsolutePathW(item)) {
                // Relative items later on the same line take this folder: "C:\data\a.txt; b.txt"
                // looks for C:\data\b.txt. The next line starts again from the default folder.
                lineFolder = DirectoryPartW(item);
            } else if (lineFolder.IsEmpty() && defaultFolder.IsEmpty()) {
                AddItemMessage(L"The file specification \"", item, lineNumber,
                               L"is not an absolute path.  Please include the drive and directory.\r\n");
                continue;
            }
            String path = IsAbsolutePathW(item)
                              ? item
                              : CombineW(lineFolder.IsEmpty() ? defaultFolder : lineFolder, item);
            // matched_ runs on over all lines, so only its change tells whether this item matched.
            // Duplicates count too, so an item whose files are already listed is not reported as
            // unmatched.
            int before = matched_;
            if (!ExpandItem(path, subFolders))
                return false;
            if (matched_ == before && !(flags_ & ExpandQuietNoMatch))
                AddNoMatchMessage(item, lineNumber);
        }
        return true;
    }

    int Added() const { return added_; }

    void Finish()
    {
        // Sorts the paths as found, before the conversion below changes them; entries the caller
        // already had in results are sorted too. With both sort flags the name order wins.
        if (flags_ & (ExpandSortByPath | ExpandSortByName)) {
            bool descending = (flags_ & ExpandSortDescending) != 0;
            if (flags_ & ExpandSortByName)
                results_.Sort(descending ? CompareNamesDescending : CompareNames);
            else
                results_.Sort(descending ? ComparePathsDescending : ComparePaths);
        }
        if (flags_ & (ExpandLongNames | ExpandShortNames)) {
            for (int i = 0; i < results_.Count(); ++i) {
                String& path = results_.At(i);
                path = (flags_ & ExpandLongNames) ? LongPathNameW(path) : ShortPathNameW(path);
            }
        }
    }

private:
    // A path ending in '\' stands for every file of the folder.
    bool ExpandItem(const String& path, bool subFolders)
    {
        String folder = DirectoryPartW(path);
        String pattern = FileNamePartW(path);
        if (pattern.IsEmpty())
            pattern.AssignW(L"*");
        return Walk(folder, pattern, subFolders);
    }

    // Takes the files of a folder first, then goes down into its sub-folders. False means an
    // abort; a search that fails for another reason counts as no match and the walk goes on.
    bool Walk(const String& folder, const String& pattern, bool subFolders)
    {
        FileCollector files(*this, folder);
        if (FindFilesW(CombineW(folder, pattern), nullptr, &files) < 0 &&
            GetLastError() == ERROR_REQUEST_ABORTED)
            return false;
        if (!subFolders)
            return true;
        // A second search with "*" is needed because pattern selects files: "*.txt" would miss a
        // sub-folder "docs". It has ended before the recursion starts, so no search handle stays
        // open on the way down.
        FolderCollector folders;
        FindFilesW(CombineW(folder, String(L"*")), &folders, &folders);
        for (int i = 0; i < folders.names.Count(); ++i)
            if (!Walk(CombineW(folder, folders.names.At(i)), pattern, true))
                return false;
        return true;
    }

    // False to abort.
    bool AddFound(const String& path, const FileInfo& info)
    {
        ++matched_;
        if (!(flags_ & ExpandAllowDuplicates)) {
            String key = path;
            key.ToLowerW();
            // Set answers false for a path already listed. The key is in lower case so that
            // spellings differing only in case meet; the message keeps the found spelling.
            if (!seen_.Set(key, true)) {
                messages_.AppendW(L"The file \"");
                messages_.Append(path);
                messages_.AppendW(L"\" occurs more than once.\r\n");
                return true;
            }
        }
        results_.AddCopy(path);
        totalSize_ += info.size;
        ++added_;
        // The file is already in the results when the progress object is asked, so the one it
        // aborts on stays there.
        return progress_ == nullptr || progress_->FileFound(path, info);
    }

    void AppendLinePart(int lineNumber)
    {
        if (!(flags_ & ExpandNoLineNumbers) && (lineNumber > 1 || lineCount_ > 1))
            messages_.AppendFormatW(L"on line %d ", lineNumber);
    }

    void AddItemMessage(const wchar_t* opening, const String& item, int lineNumber, const wchar_t* ending)
    {
        messages_.AppendW(opening);
        messages_.Append(item);
        messages_.AppendW(L"\" ");
        AppendLinePart(lineNumber);
        messages_.AppendW(ending);
    }

    void AddNoMatchMessage(const String& item, int lineNumber)
    {
        bool wildcard = HasWildcard(item);
        String opening(item.AtW(item.LengthW() - 1) == L'\\' ? L"The folder" : L"The file");
        if (wildcard)
            opening.AppendW(L" specification");
        opening.AppendW(L" \"");
        AddItemMessage(opening.DataW(), item, lineNumber,
                       wildcard ? L"does not match any files.\r\n" : L"does not exist.\r\n");
    }

    // Does its work in Check and not in a sink, because only the answer of a filter can stop the
    // search.
    class FileCollector final : public FindFilter {
    public:
        FileCollector(Expansion& expansion, const String& folder) : expansion_(expansion), folder_(folder) {}
        FindAnswer Check(const FileInfo& info) override
        {
            if (info.IsFolder())
                return FindAnswer::Skip;
            return expansion_.AddFound(CombineW(folder_, info.name), info) ? FindAnswer::Skip
                                                                           : FindAnswer::Stop;
        }

    private:
        Expansion& expansion_;
        const String& folder_;
    };

    class FolderCollector final : public FindFilter, public FileInfoSink {
    public:
        FindAnswer Check(const FileInfo& info) override
        {
            // Junctions and symbolic links are left out: one that points to a parent folder would
            // lead Walk round in circles.
            return info.IsFolder() && !(info.attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? FindAnswer::Keep
                                                                                        : FindAnswer::Skip;
        }
        void AddFile(const FileInfo& info) override { names.AddCopy(info.name); }
        Array<String> names;
    };

    int flags_;
    int lineCount_;
    Array<String>& results_;
    String& messages_;
    std::int64_t& totalSize_;
    ExpansionProgress* progress_;
    List<String, bool> seen_;
    int matched_ = 0;  // duplicates included
    int added_ = 0;
};

}  // namespace

int ExpandFileSpecification(const String& text, const String& defaultFolder, int flags,
                            Array<String>& results, String& messages, std::int64_t& totalSize,
                            ExpansionProgress* progress)
{
    if (!defaultFolder.IsEmpty() && !DirectoryExistsW(defaultFolder)) {
        messages.AppendW(L"The default path \"");
        messages.Append(defaultFolder);
        messages.AppendW(L"\" does not exist.\r\n");
    }
    String trimmed = text;
    trimmed.TrimW();
    if (trimmed.IsEmpty()) {
        if (flags & ExpandRequireFiles)
            messages.AppendW(L"No files were specified.\r\n");
        return 0;
    }
    String body = text;
    body.TrimRightW(L"\r\n");
    Array<String> lines;
    body.SplitW(lines, nullptr, SplitAtLineBreak | SplitKeepEmpty);
    // An unusable default folder becomes empty, so relative items get the "not an absolute path"
    // message while absolute ones still work.
    String usableDefault = DirectoryExistsW(defaultFolder) ? defaultFolder : String();
    Expansion expansion(flags, lines.Count(), results, messages, totalSize, progress);
    for (int i = 0; i < lines.Count(); ++i) {
        if (!expansion.ExpandLine(lines.At(i), i + 1, usableDefault)) {
            // Set here as well, since LineStarted can abort without a search having set the code.
            // Finish is skipped, so the results stay unsorted and unconverted.
            SetLastError(ERROR_REQUEST_ABORTED);
            return -1;
        }
    }
    expansion.Finish();
    return expansion.Added();
}
