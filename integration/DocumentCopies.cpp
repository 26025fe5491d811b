/*
 * Writes the background picture, readme texts and licence texts from the script to disk, as far as
 * the product flags ask for them. CopyDocuments runs all the copies as one guarded step, and
 * WriteNumberedTexts picks the file names for a list of texts. Both write through WriteDocument,
 * which also makes the uninstall entry.
 */
#include "integration/DocumentCopies.h"

#include "core/BlockFile.h"
#include "core/Paths.h"
#include "format/ProductFlags.h"
#include "integration/GuardedStep.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "session/UninstallList.h"
#include "ui/ProgressBar.h"
#include "ui/StatusLine.h"

namespace {

constexpr int kProgressAfterCopies = 98;

bool WriteDocument(const String& path, const format::Bytes& bytes)
{
    if (!(Installation().script.productFlags & format::product_flag::NoPathsOnStatusLine))
        SetDetail(path);
    BlockFile file;
    if (file.Open(path, BlockFile::CreateOrTruncate | BlockFile::NoRead | BlockFile::WideName) != 0 ||
        !file.Write(bytes.data(), static_cast<int>(bytes.size())))
        return false;
    // The file is recorded only after a complete write, so one that failed to open or write gets
    // no uninstall entry.
    file.Close();
    RecordFileListItem(path, FileListItem::File);
    return true;
}

// "readme.txt" for a single text, else "readme1.txt", "readme2.txt" ... in
// the order of the list, empty texts skipped.
void WriteNumberedTexts(const std::vector<format::Bytes>& texts, const wchar_t* base)
{
    int number = 1;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty())
            continue;
        String name;
        // The plain name needs the first text written to be the last in the list as well. An empty
        // text followed by a filled one gives "readme.txt", while a filled one followed by an
        // empty one gives "readme1.txt".
        if (number == 1 && i + 1 == texts.size())
            name.FormatW(L"%s.txt", base);
        else
            name.FormatW(L"%s%d.txt", base, number);
        WriteDocument(CombineW(Sequence().installDir, name), texts[i]);
        // Counts texts that are not empty, whether or not the write succeeded.
        ++number;
    }
}

}  // namespace

void CopyDocuments()
{
    const format::Script& script = Installation().script;
    auto copy = [&] {
        if ((script.productFlags & format::product_flag::SaveBackgroundBitmap) &&
            !script.backgroundBitmap.empty())
            WriteDocument(CombineW(Sequence().uninstallDir, String(L"Installer Background.BMP")),
                          script.backgroundBitmap);
        if (script.productFlags & format::product_flag::CopyReadmes)
            WriteNumberedTexts(script.readmeTexts, L"readme");
        if (script.productFlags & format::product_flag::CopyLicences)
            WriteNumberedTexts(script.licenceTexts, L"eula");
    };
    // One guard covers all three kinds, so a fault in one copy also skips those after it; the
    // progress still moves on.
    RunGuarded(copy, "Crash while copying the documents.\r\n");
    SetProgress(kProgressAfterCopies);
}
