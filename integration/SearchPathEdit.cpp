/*
 * Searches upper-case copies but edits the original, so the letter case of the path survives. Both
 * lookups, "F;" anywhere and F at the end, are made first, and adding and removing then choose
 * their case from the two results.
 */
#include "integration/SearchPathEdit.h"

#include "core/Win32.h"

namespace {

// Letter case folded the way the file system folds it, unit for unit, so
// that positions in the copy are positions in the original.
String UpperCase(const String& textW)
{
    String upper = textW;
    if (upper.LengthW() > 0)
        CharUpperBuffW(upper.PtrAtW(0), static_cast<DWORD>(upper.LengthW()));
    return upper;
}

bool EndsWith(const String& textW, const String& tailW)
{
    // A tail longer than the text gives a negative start and therefore no match.
    const int start = textW.LengthW() - tailW.LengthW();
    return start >= 0 && textW.MidW(start).EqualsW(tailW.DataW(), tailW.LengthW());
}

}  // namespace

bool EditSearchPathText(String& pathW, const String& folderW, bool add)
{
    if (folderW.IsEmpty())
        return false;
    String entry = folderW;
    entry.AppendCharW(L';');
    const String upperPath = UpperCase(pathW);
    const String upperFolder = UpperCase(folderW);
    const String upperEntry = UpperCase(entry);
    const int found = upperPath.FindW(upperEntry.DataW(), 0, 0, upperEntry.LengthW());
    const bool endsWithFolder = EndsWith(upperPath, upperFolder);
    if (add) {
        if (found >= 0 || endsWithFolder)
            return false;
        const bool endsWithSeparator = pathW.LengthW() > 0 && pathW.AtW(pathW.LengthW() - 1) == L';';
        if (!endsWithSeparator)
            pathW.AppendCharW(L';');
        // "C:\A" becomes "C:\A;C:\B", while "C:\A;" becomes "C:\A;C:\B;".
        pathW.Append(endsWithSeparator ? entry : folderW);
        return true;
    }
    // Only the first occurrence goes; its position in the upper-case copy is valid in the original
    // too.
    if (found >= 0)
        return pathW.EraseW(found, entry.LengthW());
    if (!endsWithFolder)
        return false;
    pathW.EraseBackW(folderW.LengthW());
    pathW.StripSuffixCharW(L';');
    return true;
}
