/*
 * Installs Windows Installer packages and later removes the recorded ones, each call running
 * guarded so that a crash in the installer becomes an ordinary error code. A successful
 * installation may leave a line with path and level, and the removal parses that same form to
 * repeat the call with the same level.
 */
#include "components/MsiPackage.h"

#include "components/RegistrationReport.h"
#include "components/WindowsInstaller.h"
#include "core/FileErrors.h"
#include "core/Paths.h"
#include "integration/GuardedStep.h"
#include "session/InstallationLists.h"
#include "session/ScriptText.h"

namespace {

// A crash inside the Windows Installer counts as this code.
constexpr unsigned kCrashedInstaller = 1064;
// Keeps a package from restarting the machine while the run is still going on.
const wchar_t kRestartLater[] = L"REBOOT=R";

struct RecordedPackage {
    String path;  // wide
    int uiLevel = 0;
};

// Accepts only lines of exactly two fields, so package is filled in completely or not touched.
bool ParsePackageLine(const String& line, RecordedPackage& package)
{
    Array<String> tokens;
    if (line.Split(tokens, ",", SplitTrim | SplitQuoted) != 2)
        return false;
    String path = tokens.At(0);
    path.Trim();
    // The split leaves the quotes on: a quoted C:\a.msi has 10 characters, and Mid(1, 8) takes the
    // path. The length check keeps a lone quote from passing as both ends.
    if (path.Length() >= 2 && path.At(0) == '"' && path.At(path.Length() - 1) == '"')
        path = path.Mid(1, path.Length() - 2);
    package.path = WidePath(path);
    package.uiLevel = tokens.At(1).ToInt();
    return true;
}

}  // namespace

void InstallMsiPackage(const String& targetW, std::uint32_t uiLevel, bool removeWithProduct)
{
    ShowRegistrationStatus(targetW);
    String text;
    text.AppendAll("Installing MSI package \"", AnsiOfWide(targetW).Data(), "\"...", nullptr);
    // Set before the guarded call: if that crashes, the assignment never happens and this code is
    // what gets reported.
    unsigned code = kCrashedInstaller;
    auto install = [&] {
        code = MsiInstall(targetW, String(kRestartLater), static_cast<int>(uiLevel), nullptr);
    };
    RunGuarded(install, nullptr);  // the crash is reported with its code below
    if (code == 0) {
        text.Append("OK\r\n");
        if (removeWithProduct)
            InstallationLists().packageLines.AddCopy(
                String::Formatted("\"%s\",%d", NarrowPath(targetW).Data(), static_cast<int>(uiLevel)));
    } else {
        text.AppendFormat("FAILED code %u: %s\r\n", code, SystemErrorText(code).Data());
    }
    ReportRegistration(text, code != 0);
}

void RemoveRecordedPackages(Array<String>& lines, String& errors)
{
    Array<String> failed;
    for (const String& line : lines) {
        RecordedPackage package;
        if (!ParsePackageLine(line, package))
            continue;
        // Fresh for each package; otherwise a crash would inherit the result of the package before
        // it.
        unsigned code = kCrashedInstaller;
        auto remove = [&] {
            code = MsiUninstall(package.path, String(kRestartLater), package.uiLevel, nullptr);
        };
        RunGuarded(remove, nullptr);
        if (code == 0)
            continue;
        String error;
        error.FormatW(L"Failed to uninstall %s, code %d: %s\r\n", FileNamePartW(package.path).DataW(),
                      static_cast<int>(code), SystemErrorTextW(code).DataW());
        errors.Append(error);
        // Collected apart because lines is still being walked; it is refilled after the loop.
        failed.AddCopy(line);
    }
    lines.Clear();
    lines.AddAll(failed);
}
