#include "uninstall/UninstallProcedure.h"

#include <cstdint>

#include "components/DriverInf.h"
#include "components/FontRegistration.h"
#include "components/MsiPackage.h"
#include "core/Fatal.h"
#include "core/FileOperations.h"
#include "core/Folders.h"
#include "core/FsRedirection.h"
#include "core/Paths.h"
#include "core/Process.h"
#include "core/RegistryKey.h"
#include "core/Win32.h"
#include "format/ProductFlags.h"
#include "integration/BatchRunner.h"
#include "integration/RunningPrograms.h"
#include "integration/SearchPath.h"
#include "integration/Shutdown.h"
#include "session/ExitRoutine.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "session/SpecialFolders.h"
#include "session/StringTable.h"
#include "ui/ProgressBar.h"
#include "ui/ProgressPage.h"
#include "ui/StatusLine.h"
#include "uninstall/AssociationRestore.h"
#include "uninstall/FileListRemoval.h"
#include "uninstall/FirewallRemoval.h"
#include "uninstall/FolderRemoval.h"
#include "uninstall/PendingOperations.h"
#include "uninstall/RecordOpening.h"
#include "uninstall/RecordReader.h"
#include "uninstall/RecordWriter.h"
#include "uninstall/RegistryRemoval.h"
#include "uninstall/SharedFileRelease.h"
#include "uninstall/UninstallKeyPath.h"
#include "uninstall/UninstallMessages.h"
#include "uninstall/UninstallationDeletions.h"
#include "uninstall/UninstallerBackground.h"

#include <shlobj.h>

namespace {

constexpr int kErrorReportString = 10;
constexpr int kCompletionCaptionString = 15;
constexpr int kReportCaptionString = 20;
constexpr int kCompletionString = 34;
constexpr int kSharedFileCaptionString = 35;
constexpr int kConfirmationString = 53;
constexpr int kConfirmationCaptionString = 55;
constexpr int kFontQuestionString = 56;
constexpr int kFontCaptionString = 57;
constexpr int kSharedFileQuestionString = 59;
constexpr int kCancelledString = 101;
constexpr int kRestartQuestionString = 74;

constexpr int kFontsStatus = 67;
constexpr int kFilesStatus = 68;
constexpr int kRegistryStatus = 69;
constexpr int kPreparingStatus = 70;

constexpr int kPreparingProgress = 1;
constexpr int kFontsProgress = 3;
constexpr int kSharedFilesProgress = 5;
constexpr int kFilesProgress = 10;
constexpr int kFirstFileProgress = 11;
constexpr int kFilesProgressSpan = 81;
constexpr int kFilesDoneProgress = 92;
constexpr int kFoldersProgress = 93;
constexpr int kRegistryProgress = 95;
constexpr int kRegistryDoneProgress = 96;
constexpr int kFirewallDoneProgress = 97;
constexpr int kSharedFolderProgress = 98;
constexpr int kCompleteProgress = 100;

// Each major step's status stays up at least this long.
constexpr unsigned kStepHoldMs = 600;

constexpr int kStartMenuLevels = 20;
constexpr unsigned long kRestartReason =
    SHTDN_REASON_FLAG_PLANNED | SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_INSTALLATION;

bool askBeforeSharedFiles = false;
bool askBeforeFonts = false;

bool MayRemoveFont(const String& fontName)
{
    return !askBeforeFonts ||
           AskUninstallQuestion(TextWithArgument(kFontQuestionString, fontName), Text(kFontCaptionString));
}

// Paths on the status line unless the product keeps it fixed.
void ShowPathOnStatusLine(const String& path)
{
    if (!(Installation().script.productFlags & format::product_flag::NoPathsOnStatusLine))
        SetDetail(path);
}

void ShowFileRemoval(const String& path, int linesDone, int lineCount)
{
    ShowPathOnStatusLine(path);
    SetProgress(kFirstFileProgress + kFilesProgressSpan * linesDone / lineCount);
}

bool MayDeleteSharedFile(const String& path)
{
    return !askBeforeSharedFiles || AskUninstallQuestion(TextWithArgument(kSharedFileQuestionString, path),
                                                         Text(kSharedFileCaptionString));
}

String Ansi(const String& wide)
{
    String narrow;
    String::WideToMulti(wide.DataW(), wide.LengthW(), narrow, 1252, "?");
    return narrow;
}

class UninstallRun {
public:
    UninstallRun(const UninstallRequest& request, RecordedProduct& product)
        : request_(request), product_(product), silent_(request.silent)
    {
    }

    bool Run()
    {
        if (!Open())
            return false;
        CloseRunningPrograms(data_.autoClose, kCloseAtUninstallation, kConfirmationCaptionString);
        Confirm();
        ShowProgress(ProgressRun::Uninstallation, nullptr);
        RunBatchValue(L"UninstallBatch1", format::product_flag::UninstallBatch1Hidden);
        SetStatus(kPreparingStatus);
        SetProgress(kPreparingProgress);
        if (data_.associations.Count() > 0) {
            RestoreAssociations(data_.associations, product_.displayName);
            HoldStatus(kStepHoldMs);
        }
        RemoveFonts();
        ReleaseShared();
        RemoveRecordedPackages(data_.msiLines, errors_);
        RemoveFiles();
        HoldStatus(kStepHoldMs);
        SetStatus(kRegistryStatus);
        SetProgress(kRegistryProgress);
        RemoveRegistry();
        SetProgress(kRegistryDoneProgress);
        if (firewallLines_.Count() > 0)
            RemoveFirewallExceptions(firewallLines_);
        SetProgress(kFirewallDoneProgress);
        UninstallDriverInfs(infLines_);
        RemoveFolders();
        const bool completed = errors_.IsEmpty();
        if (completed)
            RemoveRecord();
        Finish();
        CloseProgress();
        return completed ? Succeed() : Fail();
    }

private:
    bool Open()
    {
        String refusal;
        if (!OpenUninstallRecord(request_.uninstallName, key_, product_, refusal)) {
            ShowUninstallError(refusal, silent_, false);
            return false;
        }
        silent_ = silent_ || (product_.productFlags & format::product_flag::SilentUninstaller);
        if (product_.bitness == 1 && !DisableFsRedirection(&redirection_))
            FatalError("Wow64DisableWow64FsRedirection() failed");
        redirectionOff_ = product_.bitness == 1;
        // The run's windows and message boxes follow the product's options.
        InstallSettings& settings = Installation();
        settings.automaticMode = silent_;
        settings.script.productFlags = product_.productFlags;
        settings.productFlags2 = product_.productFlags2;

        SequenceState& sequence = Sequence();
        sequence.installDir = product_.installLocation;
        sequence.uninstallDir = CombineW(product_.installLocation, product_.uninstallSubdir);
        ShowUninstallerBackground(product_, sequence.uninstallDir);
        String failure;
        if (!LoadUninstallRecord(UninstallRecordPath(sequence.uninstallDir), product_.displayName, data_,
                                 failure)) {
            ShowError(failure);
            return false;
        }
        return true;
    }

    void Confirm()
    {
        if (!silent_ && !AskUninstallQuestion(Text(kConfirmationString), Text(kConfirmationCaptionString)))
            ExitEngine(1);
        if (!CloseRunningPrograms(data_.autoClose, kCloseAskingAtUninstallation,
                                  kConfirmationCaptionString)) {
            if (!silent_)
                ShowUninstallMessage(Text(kCancelledString), Text(kConfirmationCaptionString),
                                     MB_ICONWARNING);
            ExitEngine(1);
        }
        // Written as marked narrow text, like the other paths of the record.
        sharedPath_ = WidePath(ReadRecordNarrow(key_, L"SharedPath"));
        startMenu_ = ReadRecordText(key_, L"ProductStartMenu");
        Sequence().sharedDir = sharedPath_;
    }

    void RunBatchValue(const wchar_t* name, std::int64_t hiddenFlag)
    {
        const String batch = ReadRecordText(key_, name);
        if (batch.IsEmpty())
            return;
        RunBatch(Ansi(batch), (product_.productFlags & hiddenFlag) != 0, nullptr);
        key_.DeleteValue(name);
    }

    // A font the user keeps stays installed; the record of the fonts goes
    // either way.
    void RemoveFonts()
    {
        if (product_.productFonts.IsEmpty())
            return;
        SetStatus(kFontsStatus);
        SetProgress(kFontsProgress);
        askBeforeFonts = !silent_ && (product_.productFlags & format::product_flag::AskBeforeRemovingFonts);
        RemoveProductFonts(product_.productFonts, MayRemoveFont);
        key_.DeleteValue(L"ProductFonts");
        HoldStatus(kStepHoldMs);
    }

    void ReleaseShared()
    {
        SetStatus(kFilesStatus);
        SetProgress(kSharedFilesProgress);
        if (!(product_.productFlags & format::product_flag::UninstallerKeepsLog))
            DeleteFileW(CombineW(Sequence().uninstallDir, String(L"Install.LOG")));
        const String shared = ReadRecordNarrow(key_, L"SharedFiles");
        if (shared.IsEmpty())
            return;
        askBeforeSharedFiles =
            !silent_ && (product_.productFlags & format::product_flag::AskBeforeRemovingSharedFiles);
        if (ReleaseSharedFiles(shared, MayDeleteSharedFile))
            key_.DeleteValue(L"SharedFiles");
        else
            errors_.AppendW(L"REGISTRY ERROR:  Unable to adjust shared file reference counts.\r\n\r\n");
    }

    void RemoveFiles()
    {
        SetProgress(kFilesProgress);
        FileListRemoval removal;
        RemoveListedFiles(data_.fileList, RegistryAccessFor(static_cast<unsigned char>(product_.bitness)),
                          ShowFileRemoval, removal);
        errors_.Append(removal.errors);
        SetProgress(kFilesDoneProgress);
        CleanPendingOperations(removal.deleted, false);
        if (RunUninstallationDeletions(data_.conditionalDeletions))
            product_.productFlags |= format::product_flag::UninstallerRestartNeeded;
        SetProgress(kFoldersProgress);
        RemoveRecordedFolders(removal.folders, product_.installLocation, ShowPathOnStatusLine);

        registryLines_.AddAll(data_.registryLines);
        infLines_.AddAll(data_.infLines);
        firewallLines_.AddAll(data_.firewallLines);
        data_.associations.Clear();
        data_.firewallLines.Clear();
        data_.infLines.Clear();
        data_.registryLines.Clear();
        WriteUninstallRecord(data_, Sequence().uninstallDir);
        data_.fileList.Truncate();

        if (!startMenu_.IsEmpty()) {
            const String programs =
                ShellFolderByCsidl(product_.shortcutMode == 1 ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS);
            if (!programs.IsEmpty())
                RemoveFolderUpwards(CombineW(programs, startMenu_), kStartMenuLevels);
        }
    }

    void RemoveRegistry()
    {
        const REGSAM access = RegistryAccessFor(static_cast<unsigned char>(product_.bitness));
        DeleteRecordedValues(registryLines_, access);
        const String productRegistry = WidePath(ReadRecordNarrow(key_, L"ProductRegistry"));
        if (!productRegistry.IsEmpty()) {
            DeleteProductRegistry(productRegistry, access);
            key_.DeleteValue(L"ProductRegistry");
        }
        DeleteRegistry2Records(data_.registry2Text, access);
    }

    void RemoveFolders()
    {
        if (product_.productFlags & format::product_flag::RemoveWholeInstallDir)
            DeleteTreeW(product_.installLocation);
        SetProgress(kSharedFolderProgress);
        if (!sharedPath_.IsEmpty())
            RemoveDirectoryW(sharedPath_);
    }

    void RemoveRecord()
    {
        DeleteFileW(UninstallRecordPath(Sequence().uninstallDir));
        if (product_.productFlags & format::product_flag::AddToSearchPath)
            EditSearchPath(product_.installLocation, false);
        RunBatchValue(L"UninstallBatch2", format::product_flag::UninstallBatch2Hidden);
        key_.CloseAll();
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, UninstallKeyPath(request_.uninstallName).DataW());
    }

    void Finish()
    {
        key_.CloseAll();
        SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHW,
                       ShellFolderByCsidl(product_.shortcutMode == 1 ? CSIDL_COMMON_DESKTOPDIRECTORY
                                                                     : CSIDL_DESKTOPDIRECTORY)
                           .DataW(),
                       nullptr);
        SetProgress(kCompleteProgress);
        if (redirectionOff_)
            RevertFsRedirection(redirection_);
        // The last status stays readable on the progress page before it
        // closes.
        if (ProgressPageOpen())
            HoldStatus(kStepHoldMs);
    }

    bool Succeed()
    {
        if (!silent_ && (product_.productFlags2 & format::product_flag2::UninstallerCompletionMessage))
            ShowUninstallMessage(Text(kCompletionString), Text(kCompletionCaptionString), MB_ICONINFORMATION);
        if (product_.productFlags & format::product_flag::UninstallerRestartNeeded) {
            if (silent_ || AskUninstallQuestion(Text(kRestartQuestionString), Text(kReportCaptionString)))
                Shutdown(ShutdownRestart, 0, kRestartReason);
        }
        if (!request_.runAfter.IsEmpty())
            RunProcess(request_.runAfter, RunInProgramFolder);
        return true;
    }

    bool Fail()
    {
        if (!silent_)
            ShowUninstallMessage(TextWithArgument(kErrorReportString, errors_), Text(kReportCaptionString),
                                 MB_ICONWARNING);
        return false;
    }

    void ShowError(const String& text)
    {
        ShowUninstallError(text, silent_,
                           (product_.productFlags & format::product_flag::ErrorBoxesInAutomaticMode) != 0);
    }

    const UninstallRequest& request_;
    RecordedProduct& product_;
    bool silent_;
    RegistryKey key_;
    UninstallData data_;
    String errors_;
    String sharedPath_;
    String startMenu_;
    Array<String> registryLines_;
    Array<String> infLines_;
    Array<String> firewallLines_;
    void* redirection_ = nullptr;
    bool redirectionOff_ = false;
};

}  // namespace

bool Uninstall(const UninstallRequest& request, RecordedProduct& product)
{
    return UninstallRun(request, product).Run();
}
