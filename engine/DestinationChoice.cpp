/*
 * Shows the directory page until a folder passes three stages, then returns it. Refused rejects
 * unusable paths with an error box, Declined asks about disk space and confirmation, and Created
 * makes the folder and tests that it can be written to. The disk is changed only in the last
 * stage, so a refusal or a No creates no folder. Created also remembers which folders were
 * missing, in two file-level strings that RemoveCreatedDestination uses later.
 */
#include "engine/DestinationChoice.h"

#include "core/Drives.h"
#include "core/FileErrors.h"
#include "core/FileOperations.h"
#include "core/Folders.h"
#include "core/Paths.h"
#include "core/Win32.h"
#include "engine/SequenceMessages.h"
#include "format/ProductFlags.h"
#include "integration/RemovableMedia.h"
#include "session/EstimatedSize.h"
#include "session/InstallSettings.h"
#include "session/LocalisedFormat.h"
#include "session/SequenceState.h"
#include "session/StringTable.h"
#include "session/Variables.h"
#include "ui/DirectoryPage.h"

namespace {

constexpr int kInvalidPathText = 14;
constexpr int kMissingDriveText = 16;
constexpr int kDriveRootText = 17;
constexpr int kProgramFilesText = 18;
constexpr int kLowSpaceText = 19;
constexpr int kQuestionCaption = 20;
constexpr int kExistingFolderText = 22;
constexpr int kNewFolderText = 23;
constexpr int kConfirmationCaption = 24;
constexpr int kCreationFailedText = 25;
constexpr int kNotAnsiText = 30;
constexpr int kNetworkPathText = 66;
constexpr int kNotWritableFolderText = 73;
constexpr int kUnusableDriveText = 96;

constexpr int kThirtyTwoBitProgramFiles = 1;
constexpr int kSixtyFourBitProgramFiles = 2;

bool Flag(std::uint64_t bit)
{
    // Covers only the flags in the script; the second set, productFlags2, lies directly in the
    // settings and is tested where it is needed.
    return (Installation().script.productFlags & bit) != 0;
}

bool HasDriveLetter(const String& path)
{
    return path.LengthW() >= 2 && path.AtW(1) == L':';
}

bool DriveIsWritable(const String& path)
{
    if (DriveTypeW(path) == DRIVE_CDROM)
        return false;
    VolumeDetails volume;
    // A volume that cannot be queried counts as writable here; the test file in CanWriteIn decides
    // later.
    return !VolumeInfoW(path, volume) || !(volume.flags & FILE_READ_ONLY_VOLUME);
}

bool AnsiHolds(const String& path)
{
    String narrow, back;
    // Converts to ANSI and back and compares the result. A character that the code page cannot
    // hold does not survive the round trip, so the two texts differ.
    String::WideToMulti(path.DataW(), path.LengthW(), narrow, -1, nullptr, true);
    String::MultiToWide(narrow.Data(), narrow.Length(), back);
    return back.EqualsW(path.DataW(), path.LengthW());
}

// The checks that refuse a folder with an error box.
bool Refused(const String& directory)
{
    int refusal = 0;
    String programFiles;
    // The first match decides the message, and the order matters: the drive letter is looked up
    // only for a valid absolute path. The length test catches roots, as "C:\" has three
    // characters.
    if (!IsValidPathW(directory) || !IsAbsolutePathW(directory))
        refusal = kInvalidPathText;
    else if (HasDriveLetter(directory) && !DriveExists(directory.AtW(0)))
        refusal = kMissingDriveText;
    else if (Flag(format::product_flag::LocalDirectoryOnly) &&
             (directory.StartsWithW(L"\\\\") || IsNetworkDriveW(directory)))
        refusal = kNetworkPathText;
    else if (directory.LengthW() <= 3)
        refusal = kDriveRootText;
    if (refusal) {
        ShowErrorBox(Text(refusal));
        return true;
    }
    // Only the Program Files folder itself is refused, a folder below it passes. A selector that
    // yields no folder is skipped.
    for (int selector : {kThirtyTwoBitProgramFiles, kSixtyFourBitProgramFiles}) {
        programFiles = ProgramFilesFolder(selector);
        if (!programFiles.IsEmpty() && SamePathW(directory, programFiles)) {
            ShowErrorBox(LocalisedFormat(kProgramFilesText, {programFiles.DataW()}));
            return true;
        }
    }
    if (!DriveIsWritable(directory) ||
        (Flag(format::product_flag::RefuseRemovableMedia) && OnRemovableMediaW(directory)))
        refusal = kUnusableDriveText;
    else if ((Installation().productFlags2 & format::product_flag2::AnsiDirectoryOnly) &&
             !AnsiHolds(directory))
        refusal = kNotAnsiText;
    if (refusal)
        ShowErrorBox(Text(refusal));
    return refusal != 0;
}

// The questions whose No shows the page again.
bool Declined(const String& directory)
{
    SequenceState& sequence = Sequence();
    // The estimate is stored for the rest of the sequence even when a question below is answered
    // with No; the next round replaces it.
    sequence.estimatedSize = EstimatedInstallationSize(directory.DataW());
    sequence.estimatedSizeKnown = true;
    std::int64_t free = 0, total = 0;
    // Space is not questioned over a previous installation, nor when the free space cannot be
    // read.
    if (!sequence.previousInstallationFound && FreeDiskSpaceW(directory, free, total) &&
        free < static_cast<std::int64_t>(sequence.estimatedSize)) {
        const wchar_t drive[2] = {directory.AtW(0), L'\0'};
        const String question = LocalisedFormat(
            kLowSpaceText, {SizeTextW(static_cast<std::int64_t>(sequence.estimatedSize)).DataW(), drive,
                            SizeTextW(free < 0 ? 0 : free).DataW()});
        if (!AskQuestion(question, Text(kQuestionCaption)))
            return true;
    }
    if (Flag(format::product_flag::ConfirmDirectory)) {
        // The folder does not exist yet at this point unless it was there before, which is why the
        // question can tell an existing folder from a new one.
        const int text = DirectoryExistsW(directory) ? kExistingFolderText : kNewFolderText;
        if (!AskQuestion(LocalisedFormat(text, {directory.DataW()}), Text(kConfirmationCaption)))
            return true;
    }
    return false;
}

bool CanWriteIn(const String& directory)
{
    // Opens a file for writing and deletes it again. The deletion counts too: a folder that allows
    // new files but not their removal is reported as not writable.
    const String probe = CombineW(directory, String(L"~palisade-write-test.tmp"));
    HANDLE file = CreateFileW(probe.DataW(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return DeleteFileW(probe);
}

// The folder and the missing parents the choice created, innermost first.
String createdFrom;
String createdUpTo;

String FirstMissing(const String& directory)
{
    String missing;
    // Climbs from the folder towards the root and keeps the last one that is missing. For C:\A\B\C
    // with only C:\A present the result is C:\A\B; for an existing folder it is empty. The length
    // test ends the climb where a parent is no shorter than its folder.
    for (String folder = directory; !folder.IsEmpty() && !DirectoryExistsW(folder);) {
        missing = folder;
        const String parent = DirectoryPartW(folder);
        if (parent.LengthW() >= folder.LengthW())
            break;
        folder = parent;
    }
    return missing;
}

bool Created(const String& directory)
{
    // Has to run before the tree is created, as nothing is missing afterwards.
    const String firstMissing = FirstMissing(directory);
    if (!CreateDirectoryTreeW(directory)) {
        // The error code is read straight after the failure, because later system calls can
        // overwrite it.
        const String error = SystemErrorTextW(GetLastError());
        ShowErrorBox(LocalisedFormat(kCreationFailedText, {directory.DataW(), error.DataW()}));
        return false;
    }
    // An empty createdFrom means that the folder already existed, and keeps
    // RemoveCreatedDestination from touching it.
    createdFrom = firstMissing.IsEmpty() ? String() : directory;
    createdUpTo = firstMissing;
    if (!CanWriteIn(directory)) {
        ShowErrorBox(LocalisedFormat(kNotWritableFolderText, {directory.DataW()}));
        return false;
    }
    return true;
}

}  // namespace

void RemoveCreatedDestination()
{
    if (createdFrom.IsEmpty())
        return;
    // Removes from the inside outwards and stops after createdUpTo or at the first folder that
    // cannot be removed. With C:\A\B\C and C:\A\B remembered, both are removed and C:\A stays.
    for (String folder = createdFrom; RemoveDirectoryW(folder) && !SamePathW(folder, createdUpTo);)
        folder = DirectoryPartW(folder);
}

String ChooseDestination(String directory)
{
    for (;;) {
        if (!ShowDirectoryPage(directory))
            CancelInstallation();
        directory.TrimW();
        // The tests run from left to right and stop at the first failure. The page then comes back
        // with the trimmed text the user entered, and an empty entry brings it back without a
        // message.
        if (directory.IsEmpty() || Refused(directory) || Declined(directory) || !Created(directory))
            continue;
        return directory;
    }
}
